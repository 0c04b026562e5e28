#!/usr/bin/env bash
# What drawing the run's panels (progress, fitness graph, followed car's
# network) costs fast mode: the window program's own benchmark,
# velmora-panel-cost, in a 1280x720 window on a private Xvfb, panels drawn
# against none in one run, with the camera over the arena and following the
# best car. Writes bench/results/panel_cost.txt.
#  - once with Mesa's software renderer as it comes, with its own threads:
#    generations per second side by side, which a busy machine blurs, and
#    each drawn frame's time by the clock;
#  - once with the renderer drawing in the program's thread
#    (LP_NUM_THREADS=0), where each drawn frame's processor time holds all of
#    its drawing: the steadier figure, and an upper bound, since the
#    renderer's threads can otherwise draw beside the world's steps.
# Usage: bash bench/panel_cost.sh    (run.sh calls it; it takes about 7 minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh bench

build=build-bench/current
results=bench/results
mkdir -p "$results" "$build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
      -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target velmora-panel-cost -j"$(nproc)" >/dev/null

display_file="$build/panel-cost-display"
rm -f "$display_file"
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset >"$display_file" 2>"$build/panel-cost-xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "Xvfb did not start: $(cat "$build/panel-cost-xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"

echo "== panel cost: fast mode under Xvfb, panels drawn against none =="
{
  echo "velmora-panel-cost, Release build, $(date +%F), $(nproc) cores, load average at the start" \
       "$(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  echo "-- Mesa's renderer with its own threads, as the program runs:"
  "$build/velmora-panel-cost" 30 1 600
  echo
  echo "-- Mesa's renderer in the program's thread (LP_NUM_THREADS=0):"
  LP_NUM_THREADS=0 "$build/velmora-panel-cost" 0 1 1200
} 2>&1 | tee "$results/panel_cost.txt"
