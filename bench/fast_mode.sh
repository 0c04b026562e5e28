#!/usr/bin/env bash
# Fast mode against the batch program: the window (velmora-fast-mode, the
# window's own frame loop, full screen on a private 1280x720 Xvfb with Mesa's
# software renderer, the graph shown) and velmora-headless on the same values
# (seed 5, 1 s generations), side by side in one run, one after the other in
# each round, at 20 cars/60 items, 200/600 and 500/1500. Then where fast mode's
# time goes, part by part, in the pass as it is and in the pass as it was
# (one poll, one step and one animation pass per pass). Writes
# bench/results/fast_mode.txt.
# Usage: bash bench/fast_mode.sh    (BENCH_ROUNDS=N rounds, 5; BENCH_SECONDS=S per run, 5)
# Other programs on the machine slow both sides; run it under
# flock /tmp/velmora-build.lock so that at least no build runs meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh bench

rounds="${BENCH_ROUNDS:-5}"
seconds="${BENCH_SECONDS:-5}"
build=build-bench/current
results=bench/results
runs=build-bench/fast-mode-runs
mkdir -p "$results" "$build" "$runs"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
      -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --target velmora-fast-mode velmora-headless -j"$(nproc)" >/dev/null

display_file="$runs/display"
rm -f "$display_file"
Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp -noreset >"$display_file" 2>"$runs/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "Xvfb did not start: $(cat "$runs/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"

values=(--seed 5 --generation-time 1)
# cars items generations: about BENCH_SECONDS of velmora-headless at 5 s.
sizes=("20 60 7500" "200 600 500" "500 1500 250")

# Generations per second of velmora-headless from its CSV: the rows' own
# seconds, so that start-up is left out as the window's figure leaves it out.
headless_rate() {
    local cars="$1" items="$2" generations="$3" csv="$runs/headless-$1.csv"
    generations=$(python3 -c "print(max(1, round($generations * $seconds / 5)))")
    "$build/velmora-headless" "${values[@]}" --population "$cars" --items "$items" \
        --generations "$generations" --out "$csv" 2>/dev/null
    python3 -c "
import csv, sys
rows = list(csv.DictReader(open('$csv')))
print('%.1f' % (len(rows) / sum(float(r['seconds']) for r in rows)))"
}

window_rate() {
    "$build/velmora-fast-mode" rate "$seconds" "${values[@]}" --population "$1" --items "$2" 2>/dev/null \
        | awk '$1 == "generations/s" { print $2, $4 }'
}

echo "== fast mode against velmora-headless: $rounds rounds of $seconds s a side =="
table="$runs/rounds.txt"
: >"$table"
for round in $(seq 1 "$rounds"); do
    for size in "${sizes[@]}"; do
        read -r cars items generations <<<"$size"
        # Every other round starts with the other program.
        if [ $((round % 2)) -eq 1 ]; then
            read -r window frames <<<"$(window_rate "$cars" "$items")"
            headless=$(headless_rate "$cars" "$items" "$generations")
        else
            headless=$(headless_rate "$cars" "$items" "$generations")
            read -r window frames <<<"$(window_rate "$cars" "$items")"
        fi
        echo "$round $cars $items $window $frames $headless" | tee -a "$table"
    done
done

echo "== where fast mode's time goes =="
profiles="$runs/profiles.txt"
: >"$profiles"
for size in "${sizes[@]}"; do
    read -r cars items _ <<<"$size"
    for pass in profile profile-one-per-pass; do
        echo "$pass $cars $items" >>"$profiles"
        "$build/velmora-fast-mode" "$pass" "$seconds" "${values[@]}" --population "$cars" --items "$items" \
            2>/dev/null | grep -E '^(generations/s|share|per-step)' >>"$profiles"
    done
done

{
    echo "Fast mode against velmora-headless, Release build, $(date +%F), $(nproc) cores"
    echo "Load average before the profile: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "Window: full screen on a 1280x720 Xvfb, Mesa's software renderer, graph shown, overview camera."
    echo "Both: seed 5, 1 s generations (30 steps), $seconds s a run after a settling second (window),"
    echo "velmora-headless timed by its CSV rows; $rounds rounds, the two programs one after the other."
    echo
    python3 bench/summarize.py fast-mode "$table" "$profiles"
} | tee "$results/fast_mode.txt"
