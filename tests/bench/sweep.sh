#!/usr/bin/env bash
# Runs bench/sweep.sh on a tiny grid (two population sizes, two seeds, two
# generations) on this machine: the runs, their gathering, the summary's
# statistics and learning curves, grids refused before they run, a program at
# a path with a space, sweeps shorter than the default --last, the program
# chosen without --headless, the counts after Ctrl-C and after a failing run,
# resuming, and the Slurm task script running the same jobs and keeping
# finished runs.
set -u
headless="$(realpath "$1")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

grid=(--headless "$headless" --seeds 1-2 --generations 2 --last 2 population=4,8 generation-time=2 items=200)
sweep="$work/sweep"
names=()
for population in 4 8; do
    for seed in 1 2; do
        names+=("population=$population,generation-time=2,items=200,seed=$seed")
    done
done

# Timing columns aside.
rows() { cut -d, -f1-6 "$1"; }

bash bench/sweep.sh --out "$sweep" "${grid[@]}" >"$work/first.out" 2>&1 || fail "the sweep failed: $(cat "$work/first.out")"
grep -q "4 of 4 runs gathered" "$work/first.out" || fail "not every run was gathered: $(cat "$work/first.out")"
[ "$(find "$sweep/csv" -name '*.csv' | wc -l)" -eq 4 ] || fail "csv/ does not hold four files: $(ls "$sweep/csv")"
for name in "${names[@]}"; do
    [ "$(grep -c . "$sweep/csv/$name.csv")" -eq 3 ] || fail "$name.csv is not a header and two rows"
done

# A run is the plain velmora-headless run with the same options.
"$headless" --seed 2 --generations 2 --population 8 --generation-time 2 --items 200 >"$work/direct.csv" 2>/dev/null
[ "$(rows "$work/direct.csv")" = "$(rows "$sweep/csv/${names[3]}.csv")" ] \
    || fail "the sweep's run differs from velmora-headless run directly"

# The summary: per configuration, the mean over seeds of each run's best
# fitness over its last two generations, with Student's t interval (t = 12.706
# for two seeds) beside the bootstrap interval, which for two values is
# theirs: a resample of both copies of one value is one in two.
expected=$(for population in 4 8; do
    for seed in 1 2; do
        awk -F, 'NR > 1 { sum += $2; n++ } END { printf "%.10f\n", sum / n }' \
            "$sweep/csv/population=$population,generation-time=2,items=200,seed=$seed.csv"
    done | awk -v p="$population" '{ x[NR] = $1 } END {
        mean = (x[1] + x[2]) / 2; sd = sqrt(((x[1] - mean)^2 + (x[2] - mean)^2) / 1)
        half = 12.706 * sd / sqrt(2)
        low = x[1] < x[2] ? x[1] : x[2]; high = x[1] < x[2] ? x[2] : x[1]
        printf "%d,2,2,%.4f,%.4f,%.4f,%.4f,%.4f,population=%d\n", p, mean, low, high, mean - half, mean + half, p }'
done)
# The configuration column holds commas, so the CSV is read as CSV.
actual=$(python3 -c 'import csv, sys
for row in list(csv.reader(open(sys.argv[1])))[1:]:
    print(",".join([row[1]] + row[4:]))' "$sweep/summary.csv")
header=$(head -n 1 "$sweep/summary.csv")
[ "$header" = "configuration,population,generation-time,items,seeds,last_generations,mean_best,ci95_low,ci95_high,t95_low,t95_high,label" ] \
    || fail "summary.csv has the header $header"
[ "$actual" = "$expected" ] || fail "summary.csv holds
$actual
where the runs give
$expected"
grep -q "95% percentile bootstrap of the mean (10000 resamples" "$sweep/summary.txt" || fail "summary.txt names no method"
grep -q "mean over seeds of 4 runs" "$sweep/summary.txt" || fail "summary.txt does not count the runs"
# The curves: per configuration and generation, the mean over seeds.
[ "$(head -n 1 "$sweep/curves.csv")" = "configuration,index,generation,seeds,best_mean,best_low,best_high,mean_mean,mean_low,mean_high" ] \
    || fail "curves.csv has the header $(head -n 1 "$sweep/curves.csv")"
curve=$(grep "^\"population=8,generation-time=2,items=200\",2,2,2," "$sweep/curves.csv" | cut -d, -f7-9)
means=$(awk -F, 'FNR == 3 { sum += $2; low = NR == FNR || $2 < low ? $2 : low; high = $2 > high ? $2 : high }
                 END { printf "%.4f,%.4f,%.4f\n", sum / 2, low, high }' "$sweep/csv/${names[2]}.csv" "$sweep/csv/${names[3]}.csv")
[ "$curve" = "$means" ] || fail "generation 2's best fitness in curves.csv is '$curve', not $means"
for picture in summary curves; do
    [ "$(head -c 4 "$sweep/$picture.png" | tail -c 3)" = "PNG" ] || fail "$picture.png is no PNG"
done
grep -q "4 runs: 4 finished, 0 failed, 0 interrupted, 0 remain" "$work/first.out" || fail "no count of the runs: $(cat "$work/first.out")"

# An interrupted sweep goes on where it stopped: a run the job log does not
# know is run again, the others are kept.
lost="${names[1]}"
kept="${names[2]}"
grep -v "'population=4,generation-time=2,items=200' 2 2$" "$sweep/joblog" >"$work/joblog"
[ "$(wc -l <"$work/joblog")" -eq 4 ] || fail "the job log does not name the runs as expected: $(cat "$sweep/joblog")"
cp "$work/joblog" "$sweep/joblog"
rm "$sweep/output/$lost"
touch -d '2000-01-01' "$sweep/output/$kept"
bash bench/sweep.sh --out "$sweep" "${grid[@]}" >"$work/resumed.out" 2>&1 || fail "the resumed sweep failed: $(cat "$work/resumed.out")"
grep -q "4 of 4 runs gathered" "$work/resumed.out" || fail "the resumed sweep lacks runs: $(cat "$work/resumed.out")"
[ "$(stat -c %Y "$sweep/output/$kept")" = "$(date -d '2000-01-01' +%s)" ] || fail "a finished run was run again"
[ "$(rows "$sweep/output/$lost")" = "$(rows "$sweep/csv/$lost.csv")" ] || fail "the lost run was not gathered again"

# Another grid in the same folder is refused rather than mixed in.
bash bench/sweep.sh --out "$sweep" --headless "$headless" --seeds 1-3 population=4 >"$work/other.out" 2>&1
[ $? -eq 2 ] || fail "another grid in the same folder was not refused"
grep -q "holds another sweep" "$work/other.out" || fail "the refusal does not say why: $(cat "$work/other.out")"

# A grid velmora-headless would refuse is refused before anything runs.
refusals=(
    "popluation=20,40|velmora-headless refuses popluation=20: unknown option '--popluation'"
    "population=4 hidden=2,1001|velmora-headless refuses population=4,hidden=1001: invalid value '1001' for --hidden"
    "--generations 5 --last 6 population=4|--last 6 is more than --generations 5"
)
for refusal in "${refusals[@]}"; do
    read -r -a arguments <<<"${refusal%%|*}"
    bash bench/sweep.sh --out "$work/refused" --headless "$headless" "${arguments[@]}" >"$work/refused.out" 2>&1
    status=$?
    [ "$status" -eq 2 ] && [[ "$(cat "$work/refused.out")" == "sweep.sh: ${refusal#*|}"* ]] \
        || fail "${refusal%%|*} was not refused with one line (status $status): $(cat "$work/refused.out")"
    [ "$(wc -l <"$work/refused.out")" -eq 1 ] || fail "${refusal%%|*}: more than one line: $(cat "$work/refused.out")"
    [ ! -e "$work/refused" ] || fail "${refusal%%|*}: the sweep folder was made"
done

# The program at a path with a space runs as it was checked.
spaced="$work/with space"
mkdir "$spaced"
ln -s "$headless" "$spaced/velmora-headless"
tiny=(--seeds 1 --generations 2 population=4 generation-time=2 items=200)
bash bench/sweep.sh --out "$spaced/sweep" --headless "$spaced/velmora-headless" --last 2 "${tiny[@]}" >"$work/spaced.out" 2>&1 \
    && grep -q "^1 run: 1 finished, 0 failed, 0 interrupted, 0 remain$" "$work/spaced.out" \
    || fail "the program at a path with a space did not run: $(cat "$work/spaced.out")"

# A sweep shorter than ten generations averages all of them when --last is
# not given, and so does its summary on its own.
last_generations() {
    python3 -c 'import csv, sys
print(*sorted({row["last_generations"] for row in csv.DictReader(open(sys.argv[1]))}))' "$1/summary.csv"
}
short="$work/short"
bash bench/sweep.sh --out "$short" --headless "$headless" "${tiny[@]}" >"$work/short.out" 2>&1 \
    || fail "a sweep of two generations without --last failed: $(cat "$work/short.out")"
[ "$(last_generations "$short")" = 2 ] || fail "the two-generation sweep averaged $(last_generations "$short") generations"
rm "$short/summary.csv"
bash bench/sweep.sh --summarize --out "$short" >"$work/short.out" 2>&1 \
    || fail "summarising a two-generation sweep without --last failed: $(cat "$work/short.out")"
[ "$(last_generations "$short")" = 2 ] || fail "the two-generation summary averaged $(last_generations "$short") generations"

# Without --headless the sweep runs an optimised velmora-headless that is up
# to date with the sources, build/'s or the benchmark's, and else says in one
# line why it builds its own. A copy of the scripts beside stand-in sources
# and builds shows which program it takes; the stand-in source tree refuses
# to be built.
tree="$work/tree"
mkdir -p "$tree/scripts" "$tree/src" "$tree/packaging/icons"
cp -r bench "$tree/bench"
cp scripts/deps.sh "$tree/scripts/"
echo 'message(FATAL_ERROR "the stand-in sources were built")' >"$tree/CMakeLists.txt"
touch "$tree/src/World.cpp" "$tree/packaging/icons/velmora.png"
# stand_in DIR BUILD_TYPE SANITIZE: a velmora-headless built in DIR; the
# type "default" is none given.
stand_in() {
    local type="$2"
    [ "$type" != default ] || type=""
    mkdir -p "$tree/$1"
    printf '#!/usr/bin/env bash\nexec %q "$@"\n' "$headless" >"$tree/$1/velmora-headless"
    chmod +x "$tree/$1/velmora-headless"
    printf 'CMAKE_BUILD_TYPE:STRING=%s\nVELMORA_SANITIZE:BOOL=%s\nVELMORA_THREAD_SANITIZE:BOOL=OFF\n' "$type" "$3" \
        >"$tree/$1/CMakeCache.txt"
    touch -d '2000-01-02' "$tree/$1/velmora-headless"
}
touch -d '2000-01-01' "$tree/CMakeLists.txt" "$tree/src/World.cpp" "$tree/packaging/icons/velmora.png"
choices=(
    "build default OFF|using build/velmora-headless, up to date with the sources"
    "build Debug OFF|building build-bench/velmora-headless: build/ is a Debug build, not an optimised one; there is no build-bench/current/velmora-headless"
    "build Release ON|building build-bench/velmora-headless: build/ is built with sanitizers; there is no build-bench/current/velmora-headless"
    "build-bench/current Release OFF|using build-bench/current/velmora-headless, up to date with the sources"
    "|building build-bench/velmora-headless: there is no build/velmora-headless; there is no build-bench/current/velmora-headless"
    "build Release OFF|building build-bench/velmora-headless: build/velmora-headless is older than src/World.cpp; there is no build-bench/current/velmora-headless"
)
for choice in "${choices[@]}"; do
    rm -rf "$tree/build" "$tree/build-bench" "$work/chosen"
    read -r -a built <<<"${choice%%|*}"
    [ ${#built[@]} -eq 0 ] || stand_in "${built[@]}"
    [[ "${choice#*|}" != *"older than src/World.cpp"* ]] || touch "$tree/src/World.cpp"
    bash "$tree/bench/sweep.sh" --out "$work/chosen" "${tiny[@]}" >"$work/chosen.out" 2>&1
    status=$?
    grep -qxF "${choice#*|}" "$work/chosen.out" || fail "${choice%%|*}: the sweep did not say '${choice#*|}': $(cat "$work/chosen.out")"
    if [[ "${choice#*|}" == using* ]]; then
        [ "$status" -eq 0 ] && ! grep -q "the stand-in sources were built" "$work/chosen.out" \
            || fail "${choice%%|*}: the sweep did not run the program it named (status $status): $(cat "$work/chosen.out")"
    else
        [ "$status" -ne 0 ] && grep -q "the stand-in sources were built" "$work/chosen.out" \
            || fail "${choice%%|*}: the sweep did not build its own program: $(cat "$work/chosen.out")"
    fi
done

# Interrupted as Ctrl-C would (the whole process group), the sweep counts
# what finished, summarises it as partial and says what remains; the same
# command goes on with the remaining runs only.
interrupted="$work/interrupted"
slow=(--headless "$headless" --jobs 1 --seeds 1-2 --generations 2 --last 2 population=30,40 generation-time=200)
set -m
bash bench/sweep.sh --out "$interrupted" "${slow[@]}" >"$work/interrupted.out" 2>&1 &
sweep_pid=$!
set +m
for _ in $(seq 1200); do
    # The first run is logged and the second has started.
    [ -e "$interrupted/output/population=30,generation-time=200,seed=2.err" ] && break
    sleep 0.1
done
kill -INT -- -"$sweep_pid"
wait "$sweep_pid"
status=$?
[ "$status" -eq 1 ] || fail "the interrupted sweep ended with status $status: $(cat "$work/interrupted.out")"
counts=$(grep -E "^4 runs: " "$work/interrupted.out") || fail "no count after the interruption: $(cat "$work/interrupted.out")"
finished=$(find "$interrupted/csv" -name '*.csv' | wc -l)
[[ "$counts" =~ ^4\ runs:\ ([0-9]+)\ finished,\ 0\ failed,\ ([0-9]+)\ interrupted,\ ([0-9]+)\ remain$ ]] \
    && [ "${BASH_REMATCH[1]}" -eq "$finished" ] && [ "$finished" -ge 1 ] && [ "${BASH_REMATCH[3]}" -eq $((4 - finished)) ] \
    && [ "$(grep -c "^interrupted: " "$work/interrupted.out")" -eq "${BASH_REMATCH[2]}" ] \
    && [ $((finished + BASH_REMATCH[2])) -ge 2 ] \
    && [ "$(grep -c "^not run: " "$work/interrupted.out")" -eq $((4 - finished - BASH_REMATCH[2])) ] \
    || fail "the counts do not match the $finished finished runs: $(cat "$work/interrupted.out")"
grep -q "^partial sweep: $finished of 4 runs" "$interrupted/summary.txt" || fail "the summary does not say it is partial"
grep -qi "range" "$work/interrupted.out" && fail "the plotter complained: $(cat "$work/interrupted.out")"
bash bench/sweep.sh --out "$interrupted" "${slow[@]}" >"$work/continued.out" 2>&1 || fail "the continued sweep failed: $(cat "$work/continued.out")"
grep -q "^resuming: $((4 - finished)) of 4 runs remain" "$work/continued.out" || fail "the continued sweep does not say what remains: $(cat "$work/continued.out")"
grep -q "^4 runs: 4 finished, 0 failed, 0 interrupted, 0 remain$" "$work/continued.out" || fail "the continued sweep did not finish: $(cat "$work/continued.out")"

# A failing run is counted as failed, names its messages and fails the sweep.
failing="$work/failing"
printf '#!/bin/sh\ncase " $* " in *" --check "*) exit 0 ;; esac\necho "no luck" >&2\nexit 3\n' >"$work/failing-headless"
chmod +x "$work/failing-headless"
bash bench/sweep.sh --out "$failing" --headless "$work/failing-headless" --seeds 1 --generations 2 --last 2 population=4 \
    >"$work/failing.out" 2>&1
status=$?
[ "$status" -eq 1 ] && grep -q "^1 run: 0 finished, 1 failed, 0 interrupted, 1 remain$" "$work/failing.out" \
    && grep -q "^failed: population=4,seed=1 (see $failing/output/population=4,seed=1.err)" "$work/failing.out" \
    && grep -q "^no run has finished: nothing to summarise" "$work/failing.out" \
    || fail "a failing run was not reported as failed (status $status): $(cat "$work/failing.out")"
[ ! -e "$failing/summary.png" ] || fail "a sweep without finished runs was plotted"

# The Slurm script: valid bash, and its task N runs line N of the same job list.
bash -n bench/sweep.slurm || fail "bench/sweep.slurm is not valid bash"
cluster="$work/cluster"
bash bench/sweep.sh --plan --out "$cluster" "${grid[@]}" >/dev/null || fail "planning failed"
cmp -s "$cluster/jobs.txt" "$sweep/jobs.txt" || fail "the planned job list differs from the one run"
line=$(grep -n "^population=8,generation-time=2,items=200 2 2$" "$cluster/jobs.txt" | cut -d: -f1)
SLURM_ARRAY_TASK_ID="$line" bash bench/sweep.slurm "$cluster" "$headless" || fail "the Slurm task failed"
[ "$(rows "$cluster/output/${names[3]}")" = "$(rows "$sweep/csv/${names[3]}.csv")" ] \
    || fail "the Slurm task's run differs from GNU parallel's"
SLURM_ARRAY_TASK_ID=99 bash bench/sweep.slurm "$cluster" "$headless" 2>"$work/task.err"
[ $? -eq 2 ] && grep -q "has no line 99" "$work/task.err" || fail "a task past the list was not refused: $(cat "$work/task.err")"
bash bench/sweep.sh --summarize --out "$cluster" --last 2 >"$work/summary.out" 2>&1 || fail "summarising failed"
grep -q "1 of 4 runs gathered" "$work/summary.out" || fail "the partial sweep was not gathered: $(cat "$work/summary.out")"
[ "$(grep -c "^not run: " "$work/summary.out")" -eq 3 ] || fail "the three runs not done are not named: $(cat "$work/summary.out")"
[ "$(head -c 4 "$cluster/curves.png" | tail -c 3)" = "PNG" ] || fail "the Slurm sweep has no curves.png"

# A task without its program, or with one that cannot run, fails before it
# touches a file; a task whose run finished keeps it.
snapshot() { (cd "$cluster/output" && ls -A && cat -- *); }
before=$(snapshot)
for program in "" "$work/missing-headless"; do
    SLURM_ARRAY_TASK_ID="$line" bash bench/sweep.slurm "$cluster" ${program:+"$program"} 2>"$work/task.err"
    status=$?
    [ "$status" -eq 2 ] && [ "$(wc -l <"$work/task.err")" -eq 1 ] \
        || fail "the task with the program '$program' did not fail with one line (status $status): $(cat "$work/task.err")"
    [ "$(snapshot)" = "$before" ] || fail "the task with the program '$program' changed the files: $(ls -A "$cluster/output")"
done
SLURM_ARRAY_TASK_ID="$line" bash bench/sweep.slurm "$cluster" "$work/failing-headless" >"$work/task.out" 2>&1 \
    || fail "the finished task was not kept: $(cat "$work/task.out")"
[ "$(snapshot)" = "$before" ] || fail "a new attempt changed a finished run's files"
failed_line=$(grep -n "^population=4,generation-time=2,items=200 1 2$" "$cluster/jobs.txt" | cut -d: -f1)
SLURM_ARRAY_TASK_ID="$failed_line" bash bench/sweep.slurm "$cluster" "$work/failing-headless" 2>/dev/null
[ $? -eq 3 ] || fail "a failed run did not fail its task"
[ "$(ls -A "$cluster/output" | grep -c "^${names[0]}")" -eq 1 ] && grep -q "no luck" "$cluster/output/${names[0]}.err" \
    || fail "a failed run did not leave only its messages: $(ls -A "$cluster/output")"
echo "sweep test passed"
