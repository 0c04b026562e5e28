#!/usr/bin/env bash
# Runs velmora-headless for every combination of parameter values and seeds
# with GNU parallel, here or on other machines, gathers the CSV files in one
# folder and summarises them per configuration.
set -euo pipefail

bench="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$bench")"

usage() {
    cat <<'EOF'
Usage: bench/sweep.sh [options] NAME=VALUE[,VALUE...]...
Runs velmora-headless for every combination of the values given and every
seed, with GNU parallel, and summarises the runs per configuration: the mean,
over seeds, of each run's best fitness averaged over its last generations,
with a 95% percentile bootstrap confidence interval, and the learning curves.

NAME is a velmora-headless option without its dashes (population, items,
elite, selector, mutation-rate, generation-time, ...); one value holds it
fixed. Example: bench/sweep.sh --seeds 1-10 mutation-rate=0.01,0.05,0.1 population=20,40

  --out DIR            sweep folder (default: sweep)
  --seeds LIST         seeds, as 1-5, 1,3,7 or 1-3,9 (default 1-5)
  --generations N      generations per run (default 50)
  --last N             last generations averaged per run, at most
                       --generations (default 10, or all of fewer)
  --jobs N             runs at once on each machine (default: one per core)
  --sshloginfile FILE  run on the machines listed in FILE, in GNU parallel's
                       format (':' stands for this machine); velmora-headless
                       must be at the same path on each of them
  --headless PATH      the velmora-headless to run (default: build/'s or
                       build-bench/current/'s when it is an optimised build up
                       to date with the sources, else build-bench's, built
                       here as needed); the grid is checked with it before
                       anything runs, or with that default when PATH is only
                       on the --sshloginfile machines
  --plan               only write DIR/jobs.txt, for bench/sweep.slurm
  --summarize          only gather and summarise the runs in DIR
  -h, --help           show this text

Running the same command again continues an interrupted sweep: finished runs
are kept (GNU parallel's --joblog and --resume-failed). The sweep ends with
the count of finished, failed, interrupted and remaining runs, and exits with
status 1 when any run is not finished.
Writes DIR/jobs.txt, DIR/output/ (each run's CSV and messages), DIR/csv/ (the
finished runs' CSV files), DIR/summary.csv, DIR/summary.txt, DIR/summary.png,
DIR/curves.csv and DIR/curves.png.
EOF
}

fail() {
    echo "sweep.sh: $*" >&2
    exit 2
}

out=sweep
seeds=1-5
generations=50
last=""
jobs=""
sshloginfile=""
headless=""
mode=run
axes=()
while [ $# -gt 0 ]; do
    case "$1" in
        -h | --help) usage; exit 0 ;;
        --out | --seeds | --generations | --last | --jobs | --sshloginfile | --headless)
            [ $# -ge 2 ] || fail "$1 needs a value"
            case "$1" in
                --out) out="$2" ;;
                --seeds) seeds="$2" ;;
                --generations) generations="$2" ;;
                --last) last="$2" ;;
                --jobs) jobs="$2" ;;
                --sshloginfile) sshloginfile="$2" ;;
                --headless) headless="$2" ;;
            esac
            shift 2 ;;
        --plan) mode=plan; shift ;;
        --summarize) mode=summarize; shift ;;
        -*) fail "unknown option '$1' (see --help)" ;;
        *=*) axes+=("$1"); shift ;;
        *) fail "'$1' is neither an option nor NAME=VALUE[,VALUE...] (see --help)" ;;
    esac
done

whole_number() { [[ "$2" =~ ^[1-9][0-9]{0,6}$ ]] || fail "$1 must be a whole number from 1, not '$2'"; }
whole_number --generations "$generations"
[ -z "$last" ] || whole_number --last "$last"
[ -z "$jobs" ] || whole_number --jobs "$jobs"
[ -z "$sshloginfile" ] || [ -r "$sshloginfile" ] || fail "cannot read the SSH login file '$sshloginfile'"

# Seeds in the order given, each once.
seed_list=()
IFS=, read -r -a seed_parts <<<"$seeds"
for part in "${seed_parts[@]}"; do
    if [[ "$part" =~ ^([0-9]{1,9})-([0-9]{1,9})$ ]] && [ "${BASH_REMATCH[1]}" -le "${BASH_REMATCH[2]}" ]; then
        mapfile -t -O "${#seed_list[@]}" seed_list < <(seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
    elif [[ "$part" =~ ^[0-9]{1,9}$ ]]; then
        seed_list+=("$part")
    else
        fail "--seeds must be like 1-5, 1,3,7 or 1-3,9, not '$seeds'"
    fi
done
mapfile -t seed_list < <(printf '%s\n' "${seed_list[@]}" | awk '!seen[$0]++')

reserved=" seed generations out load save checkpoint checkpoint-every check help "
declare -A named=()
for axis in "${axes[@]}"; do
    name="${axis%%=*}"
    values="${axis#*=}"
    [[ "$name" =~ ^[a-z][a-z-]*$ ]] || fail "'$name' is not a velmora-headless option name"
    [[ "$reserved" != *" $name "* ]] || fail "$name is set by the sweep itself"
    [ -z "${named[$name]:-}" ] || fail "$name is given twice"
    named[$name]=1
    [[ "$values" =~ ^[A-Za-z0-9.]+(,[A-Za-z0-9.]+)*$ ]] || fail "the values of $name must be a comma-separated list, not '$values'"
done

# One line per run: CONFIG SEED GENERATIONS, configurations in the order of
# the grid, the first parameter varying slowest.
plan() {
    local configs=("") axis name value config next
    for axis in "${axes[@]}"; do
        name="${axis%%=*}"
        next=()
        for config in "${configs[@]}"; do
            IFS=, read -r -a axis_values <<<"${axis#*=}"
            for value in "${axis_values[@]}"; do
                next+=("${config:+$config,}$name=$value")
            done
        done
        configs=("${next[@]}")
    done
    for config in "${configs[@]}"; do
        for seed in "${seed_list[@]}"; do
            echo "${config:-defaults} $seed $generations"
        done
    done
}

write_plan() {
    mkdir -p "$out/output"
    local planned
    planned=$(plan)
    if [ -e "$out/jobs.txt" ] && [ "$(cat "$out/jobs.txt")" != "$planned" ]; then
        fail "$out holds another sweep (its jobs.txt differs); choose another --out or remove $out"
    fi
    printf '%s\n' "$planned" >"$out/jobs.txt"
    cp "$bench/sweep-job.bash" "$out/sweep-job.bash"
}

# The outcome of each run's last attempt in GNU parallel's job log, as lines
# "CONFIG SEED EXITVAL SIGNAL"; the command ends with CONFIG SEED GENERATIONS.
logged_outcomes() {
    [ -r "$out/joblog" ] || return 0
    awk -F'\t' 'NR > 1 { n = split($9, word, " "); config = word[n - 2]; gsub("\047", "", config)
                         outcome[config " " word[n - 1]] = $7 " " $8 }
                END { for (run in outcome) print run, outcome[run] }' "$out/joblog"
}

# Copies each finished run into csv/ and names the others: failed (see its
# .err), interrupted, or not run. A run is finished when its CSV holds the
# header and one row per generation. Sets total, finished, failed,
# interrupted and not_run.
gather() {
    [ -r "$out/jobs.txt" ] || fail "$out holds no sweep (no jobs.txt)"
    mkdir -p "$out/csv"
    local config seed runs rows name exitval signal file
    local -A outcome=()
    while read -r config seed exitval signal; do
        outcome["$config $seed"]="$exitval $signal"
    done < <(logged_outcomes)
    total=0 finished=0 failed=0 interrupted=0 not_run=0
    while read -r config seed runs; do
        total=$((total + 1))
        name=$(sweep_run_name "$config" "$seed")
        file="$out/output/$name"
        rows=$(grep -c . "$file" 2>/dev/null || true)
        if [ "$(head -n 1 "$file" 2>/dev/null)" = "generation,best,mean,median,worst,items_collected,seconds,steps_per_second" ] \
            && [ "$rows" -eq $((runs + 1)) ]; then
            cp "$file" "$out/csv/$name.csv"
            finished=$((finished + 1))
            continue
        fi
        rm -f "$out/csv/$name.csv"
        read -r exitval signal <<<"${outcome["$config $seed"]:-}"
        if [ "${signal:-0}" != 0 ] || [ -e "$file.part" ] || { [ -z "$exitval" ] && [ -e "$out/joblog" ] && [ -e "$file.err" ]; }; then
            # Started and cut short: by a signal, or with GNU parallel or the
            # Slurm task stopped before the run was logged or renamed.
            interrupted=$((interrupted + 1))
            echo "interrupted: $name" >&2
        elif [ -n "$exitval" ] || [ -e "$file.err" ]; then
            failed=$((failed + 1))
            echo "failed: $name (see $file.err)" >&2
        else
            not_run=$((not_run + 1))
            echo "not run: $name" >&2
        fi
    done <"$out/jobs.txt"
    echo "$finished of $total runs gathered in $out/csv"
}

report_counts() {
    local runs=runs
    [ "$total" -ne 1 ] || runs=run
    echo "$total $runs: $finished finished, $failed failed, $interrupted interrupted, $((total - finished)) remain"
}

summarize() {
    python3 "$bench/sweep_summary.py" "$out/jobs.txt" "$out/csv" "$last" "$out"
    cat "$out/summary.txt"
    echo "summary in $out/summary.csv, .txt and .png; learning curves in $out/curves.csv and .png"
}

# Summarises what is there; never plots nothing.
summarize_finished() {
    if [ "$finished" -gt 0 ]; then
        summarize
    else
        echo "no run has finished: nothing to summarise" >&2
    fi
}

# Why the velmora-headless built in the folder $1 (relative to the source
# tree) is no program to sweep with, or nothing: a slow build would cost a
# sweep hours, and an old one would run other code than the sources hold.
unfit_for_sweeping() {
    local dir="$1" cache="$root/$1/CMakeCache.txt" program="$root/$1/velmora-headless" type newer
    if [ ! -x "$program" ] || [ ! -r "$cache" ]; then
        echo "there is no $dir/velmora-headless"
        return
    fi
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache")
    # No type is the project's default, RelWithDebInfo.
    case "$type" in
        "" | Release | RelWithDebInfo | MinSizeRel) ;;
        *) echo "$dir/ is a $type build, not an optimised one"; return ;;
    esac
    if grep -qiE '^VELMORA_(THREAD_)?SANITIZE:BOOL=(ON|TRUE|YES|Y|1)$' "$cache"; then
        echo "$dir/ is built with sanitizers"
        return
    fi
    # The program's sources, the build's rules and the icons built into it.
    newer=$(find "$root/CMakeLists.txt" "$root/src" "$root/packaging/icons" -newer "$program" -type f -print -quit)
    [ -z "$newer" ] || echo "$dir/velmora-headless is older than ${newer#"$root/"}"
}

# The velmora-headless to sweep with when --headless is not given: one built
# already (the developer's build/ or bench/run.sh's tree) when it is fit,
# else build-bench's, configured and brought up to date here. Says which on
# standard error, and why it builds.
bench_headless() {
    local dir problem reasons=()
    for dir in build build-bench/current; do
        problem=$(unfit_for_sweeping "$dir")
        if [ -z "$problem" ]; then
            echo "using $dir/velmora-headless, up to date with the sources" >&2
            echo "$root/$dir/velmora-headless"
            return
        fi
        reasons+=("$problem")
    done
    local because="${reasons[0]}" reason
    for reason in "${reasons[@]:1}"; do
        because+="; $reason"
    done
    echo "building build-bench/velmora-headless: $because" >&2
    cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release \
          -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF >/dev/null
    cmake --build "$root/build-bench" --target velmora-headless -j"$(nproc)" >/dev/null
    echo "$root/build-bench/velmora-headless"
}

# Every configuration of the grid, as velmora-headless would be given it,
# must be one it accepts: a misspelled axis or a value out of range is
# refused here, before any run, rather than in every run.
check_grid() {
    local checker="$1" config problem
    check_only() { "$checker" --check "$@"; }
    while read -r config; do
        problem=$(sweep_job check_only "$config" 1 "$generations" 2>&1 >/dev/null) \
            || fail "velmora-headless refuses ${config}: $(sed "s/(see --help)/(see velmora-headless --help)/" <<<"${problem#velmora-headless: }")"
    done < <(plan | awk '!seen[$1]++ { print $1 }')
}

source "$bench/sweep-job.bash"
if [ "$mode" = summarize ]; then
    [ -r "$out/jobs.txt" ] || fail "$out holds no sweep (no jobs.txt)"
    fewest=$(awk '{ print $3 }' "$out/jobs.txt" | sort -n | head -n 1)
    if [ -z "$last" ]; then
        last=$((fewest < 10 ? fewest : 10))
    fi
    [ "$last" -le "$fewest" ] || fail "--last $last is more than the sweep's $fewest generations"
else
    if [ -z "$last" ]; then
        last=$((generations < 10 ? generations : 10))
    fi
    [ "$last" -le "$generations" ] || fail "--last $last is more than --generations $generations"
    [ -n "$headless" ] || headless=$(bench_headless)
    if [ -x "$headless" ]; then
        check_grid "$headless"
    elif [ -n "$sshloginfile" ]; then
        check_grid "$(bench_headless)"
    else
        fail "cannot run velmora-headless at '$headless'"
    fi
fi

# GNU parallel, python3 and gnuplot.
[ "$mode" = plan ] || bash "$root/scripts/deps.sh" sweep

case "$mode" in
    plan)
        write_plan
        echo "$(wc -l <"$out/jobs.txt") runs planned in $out/jobs.txt"
        exit 0 ;;
    summarize)
        gather
        summarize_finished
        report_counts
        # Runs not finished may still be running on the cluster; failed ones will not finish.
        [ "$failed" -eq 0 ] || exit 1
        exit 0 ;;
esac

write_plan
source "$out/sweep-job.bash"
export -f sweep_job
remote=()
[ -z "$sshloginfile" ] || remote=(--sshloginfile "$sshloginfile")
total=$(wc -l <"$out/jobs.txt")
done_before=$(logged_outcomes | awk '$3 == 0 && $4 == 0' | wc -l)
if [ "$done_before" -gt 0 ]; then
    echo "resuming: $((total - done_before)) of $total runs remain; the job log is $out/joblog"
else
    echo "running $total runs; the job log is $out/joblog"
fi
progress=()
[ ! -t 2 ] || progress=(--bar)
# Ctrl-C stops GNU parallel and its runs; the sweep then still counts and
# summarises what finished.
trap 'echo "sweep.sh: interrupted" >&2' INT TERM
# GNU parallel joins a command's words into one shell line: -q quotes them,
# so that a program at a path with spaces stays one word.
PARALLEL_SHELL=bash parallel --colsep ' ' ${jobs:+--jobs "$jobs"} "${remote[@]}" "${progress[@]}" --env sweep_job \
    --joblog "$out/joblog" --resume-failed --results "$out/output/{1},seed={2}" \
    -q sweep_job "$headless" {1} {2} {3} :::: "$out/jobs.txt" || true
trap - INT TERM
gather
summarize_finished
report_counts
if [ "$finished" -lt "$total" ]; then
    echo "sweep.sh: $((total - finished)) of $total runs did not finish; run the same command again to go on" >&2
    exit 1
fi
