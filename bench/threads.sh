#!/usr/bin/env bash
# How velmora-headless scales with --threads, and that it computes the same
# for every thread count. Writes bench/results/:
#   threads.txt           world steps per second at 1, 2 and 4 threads (4 oversubscribes
#                         this 2-core machine) at 20 cars/60 items, 100/300, 500/1500 and the
#                         caps, run side by side in turn, median of the rounds, per second of
#                         wall-clock and of processor time; and one thread held to each core
#                         in turn, as the cores of a virtual machine need not be equally fast
#   threads_identity.txt  at 20/60, 100/300 and 500/1500, both selectors: the CSV (timing
#                         columns aside) and the saved population of 1, 2, 3 and 4 threads
#                         against those of REFERENCE, byte for byte
# Usage: bash bench/threads.sh HEADLESS REFERENCE_HEADLESS
#   (run.sh calls it with this tree's build and the earlier commit's);
#   BENCH_ROUNDS=N changes the rounds (5).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: bash bench/threads.sh HEADLESS REFERENCE_HEADLESS" >&2; exit 2; }
program=$1
reference=$2
rounds="${BENCH_ROUNDS:-5}"
results=bench/results
runs=build-bench/thread-runs
mkdir -p "$results" "$runs"
rm -f "$runs"/*

cap() { sed -n "s/.*static constexpr int $1 = \([0-9]*\);.*/\1/p" src/evolution/EvolutionParameters.h; }
caps_cars=$(cap MAX_POPULATION_SIZE)
caps_items=$(cap MAX_ITEM_COUNT)

echo "== thread scaling: $rounds rounds, 1, 2 and 4 threads in turn =="
# cars items generation-time generations: long enough generations that the
# steps, not the start of each generation, take most of the time
sizes=("20 60 20 20" "100 300 20 3" "500 1500 20 2" "$caps_cars $caps_items 10 1")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq 1 "$rounds"); do
  for size in "${sizes[@]}"; do
    read -r cars items seconds generations <<<"$size"
    for threads in 1 2 4; do
      run="$runs/scaling-$cars-$items-$threads-$round"
      /usr/bin/time -f "%U %S" -o "$run.time" "$program" --threads "$threads" --seed 1 --population "$cars" \
        --items "$items" --generation-time "$seconds" --generations "$generations" --out "$run.csv" 2>/dev/null
    done
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cores=()
if command -v taskset >/dev/null; then
  for core in $(seq 0 $(($(nproc) - 1))); do
    run="$runs/core-$core"
    taskset -c "$core" "$program" --threads 1 --seed 1 --population 100 --items 300 --generation-time 20 \
      --generations 3 --out "$run.csv" 2>/dev/null
    cores+=("core $core: $(awk -F, 'NR > 1 { steps += $7 * $8; wall += $7 } END { printf "%.0f", steps / wall }' "$run.csv")")
  done
fi

# A run's world steps: steps per second times seconds, row by row; its rate
# per second of wall-clock time is over the rows' seconds, per second of
# processor time over the process's user and system time.
rates() {
  awk -F, 'NR > 1 { steps += $7 * $8; wall += $7 } END { printf "%.0f %.6f\n", steps, wall }' "$1"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
{
  echo "velmora-headless --threads N, Release build, $(date +%F), $(nproc) cores, median of $rounds rounds"
  echo "load average before: $load_before, after: $load_after"
  echo "World steps per second; the thread counts of a size run one after another in each round."
  [ ${#cores[@]} -eq 0 ] || echo "One thread held to one core, 100 cars/300 items: $(IFS=,; echo "${cores[*]}" | sed 's/,/, /g')"
  echo
  printf "%6s %6s %8s %12s %9s %14s %9s\n" cars items threads wall-clock speed-up processor speed-up
  for size in "${sizes[@]}"; do
    read -r cars items _ _ <<<"$size"
    base_wall=0
    base_cpu=0
    for threads in 1 2 4; do
      walls=()
      cpus=()
      for round in $(seq 1 "$rounds"); do
        run="$runs/scaling-$cars-$items-$threads-$round"
        read -r steps wall <<<"$(rates "$run.csv")"
        cpu=$(awk '{ print $1 + $2 }' "$run.time")
        walls+=("$(awk -v s="$steps" -v t="$wall" 'BEGIN { print (t > 0) ? s / t : 0 }')")
        cpus+=("$(awk -v s="$steps" -v t="$cpu" 'BEGIN { print (t > 0) ? s / t : 0 }')")
      done
      wall_rate=$(printf "%s\n" "${walls[@]}" | median)
      cpu_rate=$(printf "%s\n" "${cpus[@]}" | median)
      [ "$threads" = 1 ] && base_wall=$wall_rate && base_cpu=$cpu_rate
      printf "%6s %6s %8s %12.1f %8.2fx %14.1f %8.2fx\n" "$cars" "$items" "$threads" "$wall_rate" \
        "$(awk -v a="$wall_rate" -v b="$base_wall" 'BEGIN { print a / b }')" "$cpu_rate" \
        "$(awk -v a="$cpu_rate" -v b="$base_cpu" 'BEGIN { print a / b }')"
    done
  done
} >"$results/threads.txt"
cat "$results/threads.txt"

echo "== identical results at every thread count =="
{
  echo "Same seed and options: the CSV without its two timing columns and the population saved"
  echo "at the end, at 1 to 4 threads, against $(basename "$(dirname "$reference")")/$(basename "$reference")."
  echo
  for run in "20 60 30" "100 300 10" "500 1500 3"; do
    read -r cars items generations <<<"$run"
    for selector in roulette tournament; do
      name="identity-$cars-$items-$selector"
      "$reference" --seed 7 --population "$cars" --items "$items" --generations "$generations" \
        --selector "$selector" --out "$runs/$name-reference.csv" --save "$runs/$name-reference.pop" 2>/dev/null
      for threads in 1 2 3 4; do
        "$program" --threads "$threads" --seed 7 --population "$cars" --items "$items" \
          --generations "$generations" --selector "$selector" --out "$runs/$name-$threads.csv" \
          --save "$runs/$name-$threads.pop" 2>/dev/null
        verdict=identical
        if ! cmp -s <(cut -d, -f1-6 "$runs/$name-reference.csv") <(cut -d, -f1-6 "$runs/$name-$threads.csv") \
          || ! cmp -s "$runs/$name-reference.pop" "$runs/$name-$threads.pop"; then
          verdict=DIFFERENT
        fi
        printf "%-28s %2s generations  %s thread(s)  %s\n" "$cars $items $selector" "$generations" "$threads" "$verdict"
      done
    done
  done
} >"$results/threads_identity.txt"
cat "$results/threads_identity.txt"
! grep -q DIFFERENT "$results/threads_identity.txt"
