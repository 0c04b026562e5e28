#!/usr/bin/env bash
# Steers a seeded run in the real program with real keys and clicks: Space
# pauses (the arena stands still) and resumes, the period key steps once,
# Ctrl+S in fast mode saves a population identical byte for byte to the one
# velmora-headless computes with the same seed and values, Stop keeps
# last-run.txt and Continue goes on with the next generation, Escape keeps
# the run again, and so do the title bar's close and the system's request
# to end. Every log line is followed on standard output.
set -u
velmora="$(realpath "$1")"
headless="$(realpath "$2")/velmora-headless"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
work=$(mktemp -d)
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

e2e_start_xvfb 1280x720x24
export XDG_DATA_HOME="$work/data"
seed=31337
values=(--generation-time 1 --items 150 --population 6)
out="$e2e_artifacts/velmora.out"

"$velmora" --seed "$seed" >"$out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas
sleep 1

layout_type_into 102 1
layout_type_into 103 150
layout_type_into 104 6

# Waits up to $2 seconds for a line matching $1 on standard output.
wait_for_line() {
    for _ in $(seq $((${2:-30} * 10))); do
        grep -q -- "$1" "$out" && return 0
        sleep 0.1
    done
    return 1
}

arena() {
    sleep "${2:-0}"
    e2e_screenshot "$1"
    # The middle of the screen: the arena, clear of every window and panel.
    convert "$e2e_artifacts/$1.png" -crop "$((WIDTH / 3))x$((HEIGHT / 3))+$((WIDTH / 3))+$((HEIGHT / 3))" +repage \
        "$e2e_artifacts/$1-arena.png"
}
changed_pixels() {
    compare -metric AE -fuzz 2% "$e2e_artifacts/$1-arena.png" "$e2e_artifacts/$2-arena.png" null: 2>&1 || true
}

layout_click 101
start_line="Evolution started with seed $seed: --generation-time 1.0 --items 150 --population 6 --elite 2"
wait_for_line "$start_line" 5 || e2e_fail "standard output does not say the seed and values: $(cat "$out")"
layout_point_at 405
sleep 1

xdotool key space
arena paused-a 0.5
arena paused-b 1
[ "$(changed_pixels paused-a paused-b)" -eq 0 ] || e2e_fail "the arena moved while paused"
xdotool key period
arena stepped 0.5
[ "$(changed_pixels paused-b stepped)" -gt 0 ] || e2e_fail "the period key did not advance the world"
arena stepped-later 1
[ "$(changed_pixels stepped stepped-later)" -eq 0 ] || e2e_fail "the world went on after one step"
# The Pause button, under the pointer, resumes as Space does.
xdotool click 1
arena resumed-a 0.3
arena resumed-b 0.5
[ "$(changed_pixels resumed-a resumed-b)" -gt 0 ] || e2e_fail "nothing moves after Resume"

# Fast mode, paused once a few generations have ended, saved with Ctrl+S.
layout_click 401
wait_for_line "^Generation 4\. " 60 || e2e_fail "fast mode did not finish four generations within 60 s"
xdotool key space
sleep 0.5
xdotool key ctrl+s
wait_for_line " saved in $XDG_DATA_HOME/velmora" 10 || e2e_fail "Ctrl+S in fast mode saved nothing: $(tail -n 5 "$out")"
saved=$(find "$XDG_DATA_HOME/velmora" -name 'population-*-generation-*.txt' | head -n 1)
generation=$(sed -n 's/^generation \([0-9]*\)$/\1/p' "$saved")
echo "saved generation $generation after a paused fast run"
"$headless" --seed "$seed" "${values[@]}" --generations "$generation" --save "$work/headless.txt" \
    --out "$work/headless.csv" 2>"$work/headless.err" || e2e_fail "velmora-headless failed: $(cat "$work/headless.err")"
cmp "$saved" "$work/headless.txt" || e2e_fail "the window's population differs from velmora-headless's"

# Stop keeps the run; Continue goes on with the next generation.
layout_click 301
layout_click 402
wait_for_line "^Generation $generation kept in $XDG_DATA_HOME/velmora/last-run.txt$" 5 \
    || e2e_fail "Stop did not say where it kept the run: $(tail -n 3 "$out")"
cmp "$saved" "$XDG_DATA_HOME/velmora/last-run.txt" || e2e_fail "last-run.txt is not the last finished generation"
e2e_screenshot stopped
layout_click 115
wait_for_line "^Evolution goes on from generation $generation with the random state of the stopped run" 5 \
    || e2e_fail "Continue did not take the run up: $(tail -n 3 "$out")"
layout_click 401
wait_for_line "^Generation $((generation + 1))\. " 60 || e2e_fail "the continued run did not finish generation $((generation + 1))"

xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status; stderr: $(cat "$e2e_artifacts/velmora.err")"
kept=$(sed -n 's/^Generation \([0-9]*\) kept in .*last-run.txt$/\1/p' "$out" | tail -n 1)
[ "${kept:-0}" -gt "$generation" ] || e2e_fail "Escape did not keep the continued run: $(tail -n 3 "$out")"

# A new window lists the kept run first under Load population and goes on from it.
"$velmora" --windowed >"$out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no second Velmora window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas
sleep 1
layout_click 116
e2e_screenshot load-list
# The Load button of the list window (src/ui/LoadDialog.cpp: 560 x 300, centred).
xdotool mousemove --window "$window" --sync $((WIDTH / 2 - 280 + 96)) $((HEIGHT / 2 + 150 - 24)) click 1
sleep 0.5
layout_click 101
wait_for_line "^Evolution goes on from generation $kept with the random state of last-run.txt: " 5 \
    || e2e_fail "Load population did not take last-run.txt up: $(cat "$out")"
xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the second program within 10 s"
pid=""

# Every way out that the program can see keeps the run as Escape does: the
# title bar's close, and the system's request to end (a logout, a kill).
close_window=(/usr/bin/python3 "$(dirname "$0")/lib/close_window.py")
"${close_window[@]}" || e2e_fail "cannot name WM_DELETE_WINDOW on the X server"
for way in title-bar terminate; do
    "$velmora" --windowed --seed "$seed" >"$out" 2>"$e2e_artifacts/velmora.err" &
    pid=$!
    window=$(e2e_wait_for_window) || e2e_fail "$way: no Velmora window appeared"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    layout_read_areas
    sleep 1
    layout_type_into 102 1
    layout_click 101
    wait_for_line "^Generation 1\. " 60 || e2e_fail "$way: the run did not finish generation 1"
    case "$way" in
        title-bar) "${close_window[@]}" "$window" || e2e_fail "cannot close the window" ;;
        terminate) kill -TERM "$pid" ;;
    esac
    e2e_wait_exit "$pid" 10 || e2e_fail "$way: the program did not end within 10 s"
    pid=""
    [ "$exit_status" -eq 0 ] || e2e_fail "$way: the program ended with status $exit_status: $(cat "$e2e_artifacts/velmora.err")"
    grep -q "^Generation [0-9]* kept in $XDG_DATA_HOME/velmora/last-run.txt$" "$out" \
        || e2e_fail "$way did not keep the run: $(tail -n 3 "$out")"
done
echo "steering test passed"
