#!/usr/bin/env bash
# Drives the real window, built with the thread sanitizer, through fast mode
# while the world steps on its own thread: frames drawn and shown, pauses,
# single steps, a save, generations ending under way, and the way out. Any
# report of the sanitizer ends the program with a status of its own.
# Usage: tests/tsan/fast_mode.sh VELMORA
set -u
velmora="$(realpath "$1")"
export E2E_ARTIFACTS="${E2E_ARTIFACTS:-$PWD/tests/e2e/artifacts}"
source "$(dirname "$0")/../e2e/lib/xvfb.bash"
source "$(dirname "$0")/../e2e/lib/layout.bash"
work=$(mktemp -d)
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

e2e_start_xvfb 1024x768x24
export XDG_DATA_HOME="$work/data"
export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}halt_on_error=1:exitcode=66"
out="$e2e_artifacts/velmora.out"
err="$e2e_artifacts/velmora.err"
"$velmora" --windowed --seed 5 >"$out" 2>"$err" &
pid=$!
window=$(e2e_wait_for_window 120) || e2e_fail "no Velmora window appeared; stderr: $(cat "$err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas
sleep 2

wait_for_line() {
    for _ in $(seq $((${2:-30} * 10))); do
        grep -q -- "$1" "$out" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Short generations of a few cars, so that many end while frames are drawn.
layout_type_into 102 1
layout_type_into 104 20
layout_click 101
wait_for_line "^Evolution started" 30 || e2e_fail "the run did not start: $(tail -n 3 "$err")"
layout_click 401
wait_for_line "^Generation 5\. " 120 || e2e_fail "fast mode did not finish five generations: $(tail -n 5 "$err")"
xdotool key space
sleep 0.5
xdotool key period
sleep 0.5
xdotool key ctrl+s
wait_for_line " saved in " 30 || e2e_fail "Ctrl+S saved nothing: $(tail -n 5 "$err")"
xdotool key space
wait_for_line "^Generation 30\. " 240 || e2e_fail "fast mode did not go on after a pause: $(tail -n 5 "$err")"
xdotool key Escape
e2e_wait_exit "$pid" 60 || e2e_fail "Escape did not end the program within 60 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status: $(grep -m 1 -A 30 'ThreadSanitizer' "$err")"
! grep -q "ThreadSanitizer" "$err" || e2e_fail "the sanitizer reported: $(grep -m 1 -A 30 'ThreadSanitizer' "$err")"
echo "fast mode under the thread sanitizer passed"
