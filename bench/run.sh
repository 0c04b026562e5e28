#!/usr/bin/env bash
# Benchmarks velmora-headless in a Release build and writes bench/results/:
#   throughput.csv, throughput.txt  world and car steps per second at three sizes
#   profile.txt                     where a step spends its time at the default size
#   learning_curve.csv, .png        best and mean fitness over 100 generations, 5 seeds
# Usage: bash bench/run.sh        (BENCH_ROUNDS=N changes the throughput rounds, default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh bench

build=build-bench
results=bench/results
runs=$build/bench-runs
rounds="${BENCH_ROUNDS:-3}"
mkdir -p "$results" "$runs"
rm -f "$runs"/*.csv

# -g only adds symbols for the profile; the code is the same as without it.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
      -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target velmora-headless -j"$(nproc)" >/dev/null
headless="$PWD/$build/velmora-headless"

echo "== throughput: $rounds rounds of three sizes =="
# cars items generations: the larger sizes run fewer generations so that
# each size takes a comparable, bounded time.
sizes=("20 60 10" "100 300 3" "500 1500 1")
for round in $(seq 1 "$rounds"); do
  for size in "${sizes[@]}"; do
    read -r cars items generations <<<"$size"
    echo "round $round: $cars cars, $items items, $generations generations"
    "$headless" --seed 1 --population "$cars" --items "$items" --generations "$generations" \
      --out "$runs/throughput-$cars-$items-$round.csv" 2>/dev/null
  done
done
python3 bench/summarize.py throughput "$runs" "$results/throughput.csv" "$results/throughput.txt"
cat "$results/throughput.txt"

echo "== profile: callgrind, default size, 3 generations =="
valgrind --tool=callgrind --callgrind-out-file="$runs/callgrind.out" \
  "$headless" --seed 1 --generations 3 --out "$runs/profile-run.csv" 2>"$runs/callgrind.log"
python3 bench/summarize.py profile "$runs/callgrind.out" 1800 \
  "velmora-headless --seed 1 --generations 3: 20 cars, 60 items, 3 x 600 world steps" "$results/profile.txt"
sed -n '1,16p' "$results/profile.txt"

echo "== learning curve: 100 generations at the defaults, seeds 1 to 5 =="
# Run two seeds at a time only when one after another would pass ~20 minutes.
parallel=$(python3 bench/summarize.py parallelism "$results/throughput.csv" 300000 1200)
echo "running $parallel seed(s) at a time"
seq 1 5 | xargs -P "$parallel" -I{} \
  "$headless" --seed {} --generations 100 --out "$runs/learning-seed{}.csv" 2>/dev/null
python3 bench/summarize.py learning "$runs" "$results/learning_curve.csv"
gnuplot -e "data='$results/learning_curve.csv'; output='$results/learning_curve.png'" bench/learning_curve.gp
tail -n 3 "$results/learning_curve.csv"
echo "results in $results/"
