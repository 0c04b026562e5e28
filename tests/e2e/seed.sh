#!/usr/bin/env bash
# A run started without a seed keeps its seed: the window's title names it
# during the run, and after Stop, and after Stop, Continue and Stop again,
# the Seed box holds it, so that Start begins the same run with the same
# seed. Defaults puts the default values into the boxes, and Ctrl+H writes
# the fitness history as CSV into the data folder. Every log line is followed
# on standard output.
set -euo pipefail
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
work=$(mktemp -d)
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

e2e_start_xvfb 1024x768x24
export XDG_DATA_HOME="$work/data"
out="$e2e_artifacts/velmora.out"

"$velmora" >"$out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas
sleep 1

# Waits up to $2 seconds for $3 (default 1) lines matching $1 on standard output.
wait_for_lines() {
    for _ in $(seq $((${2:-30} * 10))); do
        [ "$(grep -c -- "$1" "$out" || true)" -ge "${3:-1}" ] && return 0
        sleep 0.1
    done
    return 1
}
# Waits up to 5 seconds for the window's title to read $1.
wait_for_title() {
    local title=""
    for _ in $(seq 50); do
        title=$(xdotool getwindowname "$window")
        [ "$title" = "$1" ] && return 0
        sleep 0.1
    done
    e2e_fail "the window's title reads '$title', not '$1'"
}

layout_type_into 102 1
layout_type_into 104 6
layout_click 101
wait_for_lines "^Evolution started with seed [0-9]*: " 5 || e2e_fail "Start said no seed: $(cat "$out")"
seed=$(sed -n 's/^Evolution started with seed \([0-9]*\): .*/\1/p' "$out" | head -n 1)
echo "the unseeded run has seed $seed"
wait_for_title "Velmora - seed $seed"
wait_for_lines "^Generation 2\. " 30 || e2e_fail "the run did not finish two generations within 30 s"

layout_click 402
wait_for_title "Velmora"
e2e_screenshot stopped
# Start again: the Seed box still holds the seed.
layout_click 101
wait_for_lines "^Evolution started with seed $seed: " 5 2 \
    || e2e_fail "after Stop, Start did not repeat seed $seed: $(tail -n 3 "$out")"
wait_for_lines "^Generation 1\. " 30 2 || e2e_fail "the repeated run did not finish a generation within 30 s"

layout_click 402
layout_click 115
# From generation 1, or a later one if the run finished another before Stop.
wait_for_lines "^Evolution goes on from generation [0-9]* with the random state of the stopped run" 5 \
    || e2e_fail "Continue did not take the run up: $(tail -n 3 "$out")"
stopped_at=$(sed -n 's/^Evolution goes on from generation \([0-9]*\) .*/\1/p' "$out" | head -n 1)
[ "$stopped_at" -ge 1 ] || e2e_fail "Continue took the run up from generation $stopped_at"
wait_for_title "Velmora - seed $seed, continued from generation $stopped_at"
e2e_screenshot continued
key_line="Fitness history saved in $XDG_DATA_HOME/velmora"
xdotool key ctrl+h
wait_for_lines "^$key_line$" 5 || e2e_fail "Ctrl+H did not say where it saved: $(tail -n 3 "$out")"
# The run goes on meanwhile: the file is named after the last generation it
# holds, 1 or a later one on a slow machine.
csv=$(find "$XDG_DATA_HOME/velmora" -name 'fitness-*-generation-*.csv' | head -n 1)
[ -n "$csv" ] || e2e_fail "Ctrl+H wrote no fitness-*-generation-*.csv: $(ls "$XDG_DATA_HOME/velmora")"
[ "$(head -n 1 "$csv")" = "generation,best,mean,median,generations" ] || e2e_fail "$csv has the header $(head -n 1 "$csv")"
[ "$(sed -n '2s/,.*//p' "$csv")" = 1 ] || e2e_fail "$csv does not begin with generation 1: $(cat "$csv")"

layout_click 402
layout_click 101
wait_for_lines "^Evolution started with seed $seed: " 5 3 \
    || e2e_fail "after Continue and Stop, Start did not repeat seed $seed: $(tail -n 3 "$out")"
layout_click 402

layout_click 118
wait_for_lines "^Default values in the boxes: Enter or Start takes them\.$" 5 || e2e_fail "Defaults said nothing"
layout_click 101
wait_for_lines "^Evolution started with seed $seed: --generation-time 20.0 --items 60 --population 20 " 5 \
    || e2e_fail "Start after Defaults did not take the default values: $(tail -n 3 "$out")"

xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "seed test passed"
