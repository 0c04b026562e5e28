#!/usr/bin/env bash
# Types a refused value and checks that the parameter window says why; then,
# during a run, checks that L and B hide and bring back the red sensor lines
# and that F1 opens and closes the help.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
trap 'e2e_stop_xvfb; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT

e2e_start_xvfb 1280x720x24
pid=""

# The status line's text colour (tools/GuiLayout.cpp) and the sensor lines'.
status_colour="#8C0000"
sensor_colour="#FF0000"

"$velmora" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas

# Pixels of one colour (within a little tolerance) in a region "x1 y1 x2 y2".
pixels_in() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"$2"
    convert "$e2e_artifacts/$1.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage \
        -fuzz "${4:-4%}" -transparent "$3" -alpha extract -negate -format "%[fx:int(mean*w*h+0.5)]" info:
}

shot() {
    sleep "${2:-0.5}"
    e2e_screenshot "$1"
}

layout_click 104
xdotool type --delay 60 "50x"
xdotool key Return
shot refused
status=$(pixels_in refused "${area[120]}" "$status_colour")
echo "status line after '50x': $status pixels of its colour"
[ "$status" -gt 100 ] || e2e_fail "the status line does not say why '50x' was refused ($status pixels)"

# Out of the box first: a click into the box that has the focus keeps its text.
xdotool mousemove --window "$window" --sync 5 5 click 1
layout_click 104
xdotool type --delay 60 "30"
xdotool key Return
shot accepted
status=$(pixels_in accepted "${area[120]}" "$status_colour")
[ "$status" -le 5 ] || e2e_fail "the status line still shows a refusal after an accepted edit ($status pixels)"

# F1 at the idle panel, over the parameter window.
xdotool mousemove --window "$window" --sync 5 5 click 1
xdotool key F1
shot help
xdotool key F1
shot no-help
changed=$(compare -metric AE "$e2e_artifacts/help.png" "$e2e_artifacts/no-help.png" null: 2>&1 || true)
echo "F1: $changed pixels differ between help shown and closed"
[ "${changed%%.*}" -gt 20000 ] || e2e_fail "F1 did not show the help ($changed pixels differ)"

layout_click 101
# The arena, clear of the windows and the log.
arena="400 150 850 600"
shot lines 1
lines=$(pixels_in lines "$arena" "$sensor_colour" 10%)
echo "sensor lines during the run: $lines red pixels"
[ "$lines" -gt 200 ] || e2e_fail "no red sensor lines in the arena ($lines pixels)"

# A click on the progress panel, so that no button has the focus: a click
# into the arena could land on a car and have the camera follow it closely.
xdotool mousemove --window "$window" --sync $((WIDTH - 150)) 40 click 1
xdotool key l
shot no-lines
hidden=$(pixels_in no-lines "$arena" "$sensor_colour" 10%)
[ "$hidden" -le 20 ] || e2e_fail "L left $hidden red pixels of sensor lines"
xdotool key l
shot lines-again
again=$(pixels_in lines-again "$arena" "$sensor_colour" 10%)
[ "$again" -gt 200 ] || e2e_fail "L again did not bring the sensor lines back ($again pixels)"

xdotool key b
shot followed-only
followed=$(pixels_in followed-only "0 0 $WIDTH $HEIGHT" "$sensor_colour" 10%)
echo "B: $followed red pixels on the whole screen (was $again in the arena)"
[ "$followed" -lt $((again / 3)) ] || e2e_fail "B left the other cars' sensor lines ($followed pixels)"
xdotool key b
shot every-car
every=$(pixels_in every-car "$arena" "$sensor_colour" 10%)
[ "$every" -gt 200 ] || e2e_fail "B again did not draw every car's lines ($every pixels)"

xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "overlay test passed"
