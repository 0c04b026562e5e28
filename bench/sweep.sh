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
with a 95% confidence interval.

NAME is a velmora-headless option without its dashes (population, items,
elite, selector, mutation-rate, generation-time, ...); one value holds it
fixed. Example: bench/sweep.sh --seeds 1-10 mutation-rate=0.01,0.05,0.1 population=20,40

  --out DIR            sweep folder (default: sweep)
  --seeds LIST         seeds, as 1-5, 1,3,7 or 1-3,9 (default 1-5)
  --generations N      generations per run (default 50)
  --last N             last generations averaged per run (default 10)
  --jobs N             runs at once on each machine (default: one per core)
  --sshloginfile FILE  run on the machines listed in FILE, in GNU parallel's
                       format (':' stands for this machine); velmora-headless
                       must be at the same path on each of them
  --headless PATH      the velmora-headless to run (default: build-bench's,
                       built here when missing)
  --plan               only write DIR/jobs.txt, for bench/sweep.slurm
  --summarize          only gather and summarise the runs in DIR
  -h, --help           show this text

Running the same command again continues an interrupted sweep: finished runs
are kept (GNU parallel's --joblog and --resume-failed).
Writes DIR/jobs.txt, DIR/output/ (each run's CSV and messages), DIR/csv/ (the
finished runs' CSV files), DIR/summary.csv, DIR/summary.txt and DIR/summary.png.
EOF
}

fail() {
    echo "sweep.sh: $*" >&2
    exit 2
}

out=sweep
seeds=1-5
generations=50
last=10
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
whole_number --last "$last"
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

reserved=" seed generations out load save checkpoint checkpoint-every help "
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

# Copies each finished run into csv/ and names the missing ones; a run is
# finished when its CSV holds the header and one row per generation.
gather() {
    [ -r "$out/jobs.txt" ] || fail "$out holds no sweep (no jobs.txt)"
    mkdir -p "$out/csv"
    local config seed runs rows name missing=0 total=0
    while read -r config seed runs; do
        total=$((total + 1))
        name=$(sweep_run_name "$config" "$seed")
        rows=$(grep -c . "$out/output/$name" 2>/dev/null || true)
        if [ "$(head -n 1 "$out/output/$name" 2>/dev/null)" = "generation,best,mean,median,worst,items_collected,seconds,steps_per_second" ] \
            && [ "$rows" -eq $((runs + 1)) ]; then
            cp "$out/output/$name" "$out/csv/$name.csv"
        else
            missing=$((missing + 1))
            rm -f "$out/csv/$name.csv"
            if [ -e "$out/output/$name.err" ]; then
                echo "missing or incomplete: $name (see $out/output/$name.err)" >&2
            else
                echo "missing: $name (never ran)" >&2
            fi
        fi
    done <"$out/jobs.txt"
    echo "$((total - missing)) of $total runs gathered in $out/csv"
}

summarize() {
    python3 "$bench/sweep_summary.py" "$out/jobs.txt" "$out/csv" "$last" "$out/summary.csv" "$out/summary.txt"
    gnuplot -e "data='$out/summary.csv'; output='$out/summary.png'; last='$last'" "$bench/sweep.gp"
    cat "$out/summary.txt"
    echo "summary in $out/summary.csv, .txt and .png"
}

# GNU parallel, python3 and gnuplot.
[ "$mode" = plan ] || bash "$root/scripts/deps.sh" sweep

case "$mode" in
    plan)
        write_plan
        echo "$(wc -l <"$out/jobs.txt") runs planned in $out/jobs.txt"
        exit 0 ;;
    summarize)
        source "$bench/sweep-job.bash"
        gather
        summarize
        exit 0 ;;
esac

if [ -z "$headless" ]; then
    headless="$root/build-bench/velmora-headless"
    if [ ! -x "$headless" ]; then
        echo "building $headless"
        cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release \
              -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF >/dev/null
        cmake --build "$root/build-bench" --target velmora-headless -j"$(nproc)" >/dev/null
    fi
fi
[ -n "$sshloginfile" ] || [ -x "$headless" ] || fail "cannot run velmora-headless at '$headless'"

write_plan
source "$out/sweep-job.bash"
export -f sweep_job
remote=()
[ -z "$sshloginfile" ] || remote=(--sshloginfile "$sshloginfile")
echo "running $(wc -l <"$out/jobs.txt") runs; the job log is $out/joblog"
status=0
PARALLEL_SHELL=bash parallel --colsep ' ' ${jobs:+--jobs "$jobs"} "${remote[@]}" --env sweep_job \
    --joblog "$out/joblog" --resume-failed --results "$out/output/{1},seed={2}" \
    sweep_job "$headless" {1} {2} {3} :::: "$out/jobs.txt" || status=$?
gather
summarize
[ "$status" -eq 0 ] || { echo "sweep.sh: $status runs failed; run the same command again to retry them" >&2; exit 1; }
