#!/usr/bin/env bash
# Runs bench/sweep.sh on a tiny grid (two population sizes, two seeds, two
# generations) on this machine: the runs, their gathering, the summary's
# statistics, resuming after an interruption, and the Slurm task script
# running the same jobs.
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
# for two seeds).
expected=$(for population in 4 8; do
    for seed in 1 2; do
        awk -F, 'NR > 1 { sum += $2; n++ } END { printf "%.10f\n", sum / n }' \
            "$sweep/csv/population=$population,generation-time=2,items=200,seed=$seed.csv"
    done | awk -v p="$population" '{ x[NR] = $1 } END {
        mean = (x[1] + x[2]) / 2; sd = sqrt(((x[1] - mean)^2 + (x[2] - mean)^2) / 1)
        half = 12.706 * sd / sqrt(2)
        printf "%d,2,2,%.4f,%.4f,%.4f\n", p, mean, mean - half, mean + half }'
done)
# The configuration column holds commas, so the CSV is read as CSV.
actual=$(python3 -c 'import csv, sys
for row in list(csv.reader(open(sys.argv[1])))[1:]:
    print(",".join([row[1]] + row[4:]))' "$sweep/summary.csv")
header=$(head -n 1 "$sweep/summary.csv")
[ "$header" = "configuration,population,generation-time,items,seeds,last_generations,mean_best,ci95_low,ci95_high" ] \
    || fail "summary.csv has the header $header"
[ "$actual" = "$expected" ] || fail "summary.csv holds
$actual
where the runs give
$expected"
[ "$(head -c 4 "$sweep/summary.png" | tail -c 3)" = "PNG" ] || fail "summary.png is no PNG"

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
[ "$(grep -c "^missing" "$work/summary.out")" -eq 3 ] || fail "the three runs not done are not named: $(cat "$work/summary.out")"
echo "sweep test passed"
