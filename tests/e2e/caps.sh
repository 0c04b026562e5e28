#!/usr/bin/env bash
# At the largest population and number of items the panel takes, a run
# starts, goes into fast mode and back, and Stop brings the parameter window
# back; each answer is awaited with a bound that only catches a hang (the
# time it takes is measured by bench/run.sh).
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
trap 'e2e_stop_xvfb; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT

limit() {
    sed -n "s/.*static constexpr int $1 = \([0-9]*\);.*/\1/p" src/evolution/EvolutionParameters.h
}
cars=$(limit MAX_POPULATION_SIZE)
items=$(limit MAX_ITEM_COUNT)
[ -n "$cars" ] && [ -n "$items" ] || e2e_fail "cannot read the caps from src/evolution/EvolutionParameters.h"

e2e_start_xvfb 1280x720x24
"$velmora" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas

click_arena() {
    xdotool mousemove --window "$window" --sync $((WIDTH - 40)) $((HEIGHT / 2)) click 1
    sleep 0.4
}
element_shot() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"${area[$2]}"
    import -window root -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage "$e2e_artifacts/$1.png"
}
differing() {
    compare -metric AE -fuzz 3% "$e2e_artifacts/$1.png" "$e2e_artifacts/$2.png" null: 2>&1 | cut -d' ' -f1
}
# Waits, up to the given seconds, until element $2 looks as in shot $3
# (or, with "unlike", no longer does).
await_element() {
    local deadline=$((SECONDS + $4)) count
    while [ "$SECONDS" -lt "$deadline" ]; do
        element_shot "$1" "$2"
        count=$(differing "$1" "$3")
        if [ "${5:-like}" = like ]; then
            [ "${count%.*}" -le 30 ] && return 0
        else
            [ "${count%.*}" -gt 500 ] && return 0
        fi
        sleep 0.2
    done
    return 1
}

click_arena
layout_click 103
xdotool type --delay 60 "$items"
xdotool key Return
layout_click 104
xdotool type --delay 60 "$cars"
xdotool key Return
click_arena
# After Stop the window also offers Continue; Quit stays as it was.
element_shot quit 112
element_shot run-window-hidden 400

layout_click 101
await_element running 400 run-window-hidden 120 unlike \
    || e2e_fail "the run window did not appear within 120 s at $cars cars and $items items"
sleep 1
element_shot running 400
# The run window is see-through and the arena moves behind it; its Fast mode
# button is opaque, so that is what tells the window came back.
element_shot running-button 401

layout_click 401
sleep 2
layout_click 301
await_element back 401 running-button 60 || e2e_fail "Normal speed was not answered within 60 s at the caps"
layout_click 402
await_element stopped 112 quit 60 || e2e_fail "Stop was not answered within 60 s at the caps"

layout_click 112
e2e_wait_exit "$pid" 30 || e2e_fail "Quit did not end the program within 30 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status after Quit; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "caps test passed at $cars cars and $items items"
