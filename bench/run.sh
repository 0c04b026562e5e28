#!/usr/bin/env bash
# Benchmarks velmora-headless and the window program in Release builds, side
# by side with an earlier commit built into its own tree, and writes
# bench/results/:
#   throughput.csv, throughput.txt  world and car steps per second at 20 cars and 60 items,
#                                   100/300, 500/1500 and the caps, now and at the earlier commit
#   identity.txt                    whether both print the same CSV (timing columns aside)
#   cpu_share.txt                   the window's share of a core at the idle panel and in a run
#   profile.txt                     where a step spends its time at the default size
#   learning_curve.csv, .png        best and mean fitness over 100 generations, 5 seeds
#   panel_cost.txt                  what drawing the run's panels costs fast mode (bench/panel_cost.sh)
# Usage: bash bench/run.sh [EARLIER_COMMIT]
#   EARLIER_COMMIT defaults to cfd094b, the last build that scanned every wall
#   triangle and every item; BENCH_ROUNDS=N changes the throughput rounds (3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh bench

earlier="${1:-cfd094b}"
rounds="${BENCH_ROUNDS:-3}"
bench=build-bench
results=bench/results
runs=$bench/bench-runs
mkdir -p "$results" "$runs"
rm -f "$runs"/*.csv "$runs"/*.time

configure_and_build() {
  local source="$1" build="$2"
  # -g only adds symbols for the profile; the code is the same as without it.
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
        -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" --target velmora-headless velmora -j"$(nproc)" >/dev/null
}

echo "== building this tree and $earlier =="
configure_and_build . "$bench/current"
now="$PWD/$bench/current/velmora-headless"
earlier_hash=$(git rev-parse --short "$earlier^{commit}")
earlier_tree="$bench/earlier-$earlier_hash"
if [ ! -d "$earlier_tree" ]; then
  git worktree add --detach "$earlier_tree" "$earlier_hash" >/dev/null
fi
# The earlier build may refuse the larger sizes; only its caps are raised,
# in its scratch tree, so that it runs them.
for header in "$earlier_tree"/src/ui/EvolutionParameters.h "$earlier_tree"/src/evolution/EvolutionParameters.h; do
  [ -f "$header" ] && sed -i -E 's/(MAX_(ITEM_COUNT|POPULATION_SIZE) = )[0-9]+/\1100000/' "$header"
done
configure_and_build "$earlier_tree" "$bench/earlier-$earlier_hash-build"
then_="$PWD/$bench/earlier-$earlier_hash-build/velmora-headless"

cap() { sed -n "s/.*static constexpr int $1 = \([0-9]*\);.*/\1/p" src/evolution/EvolutionParameters.h; }
caps_cars=$(cap MAX_POPULATION_SIZE)
caps_items=$(cap MAX_ITEM_COUNT)

echo "== throughput: $rounds rounds, both builds side by side =="
# cars items generation-time generations; larger sizes run shorter
# generations so that each takes a bounded time. The earlier build skips the
# caps, where a run of it would take many minutes. Each run's processor time
# is kept too: other programs on the machine change it far less than the
# wall-clock time in the CSV.
sizes=("20 60 20 40" "100 300 20 3" "500 1500 20 1" "$caps_cars $caps_items 2 2")
for round in $(seq 1 "$rounds"); do
  for size in "${sizes[@]}"; do
    read -r cars items seconds generations <<<"$size"
    for build in now then; do
      [ "$build" = then ] && [ "$cars" = "$caps_cars" ] && continue
      program=$now
      [ "$build" = then ] && program=$then_
      echo "round $round: $build, $cars cars, $items items"
      run="$runs/throughput-$build-$cars-$items-$round"
      /usr/bin/time -f "%U %S" -o "$run.time" "$program" --seed 1 --population "$cars" --items "$items" \
        --generation-time "$seconds" --generations "$generations" --out "$run.csv" 2>/dev/null
    done
  done
done
python3 bench/summarize.py throughput "$runs" "$earlier_hash" "$results/throughput.csv" "$results/throughput.txt"
cat "$results/throughput.txt"

echo "== identical results: this tree against $earlier_hash =="
identity=()
for run in "20 60 30 roulette" "20 60 30 tournament" "100 300 30 roulette" "100 300 30 tournament"; do
  read -r cars items generations selector <<<"$run"
  name="identity-$cars-$items-$selector"
  for build in now then; do
    program=$now
    [ "$build" = then ] && program=$then_
    "$program" --seed 7 --population "$cars" --items "$items" --generations "$generations" \
      --selector "$selector" --out "$runs/$name-$build.csv" 2>/dev/null
  done
  identity+=("$runs/$name-now.csv" "$runs/$name-then.csv")
done
python3 bench/summarize.py identity "$earlier_hash" "$results/identity.txt" "${identity[@]}"
cat "$results/identity.txt"

echo "== the window's share of a core under Xvfb =="
{
  echo "Share of one core taken by the window program under Xvfb (1280x720, Mesa's software"
  echo "renderer), over 20 s at the idle panel and 20 s into a run at normal speed with the"
  echo "default parameters, two rounds in turn; 1.0 is a whole core. What remains when the"
  echo "loop sleeps is drawing 30 frames a second in software."
  echo
  printf "%-12s %6s %8s %8s %14s\n" "build" "round" "idle" "running" "load average"
  for round in 1 2; do
    for build in now then; do
      tree=.
      program="$bench/current/velmora"
      label="this tree"
      if [ "$build" = then ]; then
        tree=$earlier_tree
        program="$bench/earlier-$earlier_hash-build/velmora"
        label="$earlier_hash"
      fi
      shares=$(bash bench/cpu_share.sh "$tree" "$program" 20 2>/dev/null)
      printf "%-12s %6s %8s %8s %14s\n" "$label" "$round" "$(awk '$1 == "idle" { print $2 }' <<<"$shares")" \
        "$(awk '$1 == "running" { print $2 }' <<<"$shares")" "$(cut -d' ' -f1 /proc/loadavg)"
    done
  done
} >"$results/cpu_share.txt"
cat "$results/cpu_share.txt"

echo "== profile: callgrind, default size, 3 generations =="
valgrind --tool=callgrind --callgrind-out-file="$runs/callgrind.out" \
  "$now" --seed 1 --generations 3 --out "$runs/profile-run.csv" 2>"$runs/callgrind.log"
python3 bench/summarize.py profile "$runs/callgrind.out" 1800 \
  "velmora-headless --seed 1 --generations 3: 20 cars, 60 items, 3 x 600 world steps" "$results/profile.txt"
sed -n '1,16p' "$results/profile.txt"

echo "== learning curve: 100 generations at the defaults, seeds 1 to 5 =="
# Run two seeds at a time only when one after another would pass ~20 minutes.
parallel=$(python3 bench/summarize.py parallelism "$results/throughput.csv" 300000 1200)
echo "running $parallel seed(s) at a time"
seq 1 5 | xargs -P "$parallel" -I{} \
  "$now" --seed {} --generations 100 --out "$runs/learning-seed{}.csv" 2>/dev/null
python3 bench/summarize.py learning "$runs" "$results/learning_curve.csv"
gnuplot -e "data='$results/learning_curve.csv'; output='$results/learning_curve.png'" bench/learning_curve.gp
tail -n 3 "$results/learning_curve.csv"

bash bench/panel_cost.sh
echo "results in $results/"
