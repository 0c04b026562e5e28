#!/usr/bin/env bash
# The window program's share of a core at the idle panel and in a run at
# normal speed, this tree and an earlier commit side by side in one run
# (bench/cpu_share.sh, alternating, two rounds), into
# bench/results/idle_share.txt.
# Usage: bash bench/idle_share.sh [EARLIER_COMMIT] [SECONDS]
#   EARLIER_COMMIT defaults to 687a6c6, the last build that drew 30 frames a
#   second at the idle panel; SECONDS per measurement default to 20.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh bench

earlier="${1:-687a6c6}"
seconds="${2:-20}"
bench=build-bench
results=bench/results
mkdir -p "$results"

build() {
  local source="$1" build="$2"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" --target velmora -j"$(nproc)" >/dev/null
}

earlier_hash=$(git rev-parse --short "$earlier^{commit}")
earlier_tree="$bench/earlier-$earlier_hash"
[ -d "$earlier_tree" ] || git worktree add --detach "$earlier_tree" "$earlier_hash" >/dev/null
build . "$bench/current"
build "$earlier_tree" "$bench/earlier-$earlier_hash-build"

{
  echo "Share of one core taken by the window program under Xvfb (1280x720, Mesa's software"
  echo "renderer), over $seconds s at the idle panel and $seconds s into a run at normal speed with"
  echo "the default parameters, both builds in turn, two rounds; 1.0 is a whole core."
  echo
  printf "%-12s %6s %8s %8s %14s\n" "build" "round" "idle" "running" "load average"
  for round in 1 2; do
    for which in now then; do
      if [ "$which" = now ]; then
        tree=. program="$bench/current/velmora" label="this tree"
      else
        tree=$earlier_tree program="$bench/earlier-$earlier_hash-build/velmora" label=$earlier_hash
      fi
      shares=$(bash bench/cpu_share.sh "$tree" "$program" "$seconds" 2>/dev/null)
      printf "%-12s %6s %8s %8s %14s\n" "$label" "$round" "$(awk '$1 == "idle" { print $2 }' <<<"$shares")" \
        "$(awk '$1 == "running" { print $2 }' <<<"$shares")" "$(cut -d' ' -f1 /proc/loadavg)"
    done
  done
} >"$results/idle_share.txt"
cat "$results/idle_share.txt"
