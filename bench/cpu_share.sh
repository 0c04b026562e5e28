#!/usr/bin/env bash
# Measures the share of one processor the window program takes under Xvfb:
# first at the idle panel, then during a run at normal speed with the
# default parameters. Prints "idle SHARE" and "running SHARE" (1.0 = a whole
# core, threads added up).
# Usage: bench/cpu_share.sh SOURCE_TREE PROGRAM [SECONDS]
# The program runs from its own source tree, with that tree's media.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
tree="$(cd "$1" && pwd)"
program="$(realpath "$2")"
seconds="${3:-10}"

source "$here/tests/e2e/lib/xvfb.bash"
source "$here/tests/e2e/lib/layout.bash"
e2e_artifacts="$here/build-bench/cpu-share/$(basename "$tree")"
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT
e2e_start_xvfb 1280x720x24

# A raised priority (where allowed) keeps other programs on the machine from
# capping the share of a loop that would take every cycle it can get.
priority=()
[ "$(id -u)" -eq 0 ] && priority=(nice -n -10)
cd "$tree"
"${priority[@]}" "$program" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no window from $program"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Processor seconds (user and system, all threads) the program has used.
cpu_seconds() {
    awk -v tick="$(getconf CLK_TCK)" '{ print ($14 + $15) / tick }' "/proc/$pid/stat"
}

share_over() {
    local before after start end
    before=$(cpu_seconds)
    start=$(date +%s.%N)
    sleep "$seconds"
    after=$(cpu_seconds)
    end=$(date +%s.%N)
    python3 -c "print('%.3f' % (($after - $before) / ($end - $start)))"
}

sleep 3
echo "idle $(share_over)"

start_button=$(layout_positions "$WIDTH" "$HEIGHT" | awk '$1 == 101 { print int(($2 + $4) / 2), int(($3 + $5) / 2) }')
[ -n "$start_button" ] || e2e_fail "no Start button in $tree/media/gui.xml"
xdotool mousemove --window "$window" --sync $start_button click 1
sleep 3
echo "running $(share_over)"

xdotool key Escape 2>/dev/null || true
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill "$pid" 2>/dev/null || true
pid=""
