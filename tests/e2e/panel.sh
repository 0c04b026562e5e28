#!/usr/bin/env bash
# Works the control panel of the real program with the mouse and keyboard:
# editing, start, fast mode, stop and quit, checked on screenshots. Element
# positions come from media/gui.xml and the program's centring rule.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
trap 'e2e_stop_xvfb; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT

e2e_start_xvfb 1280x720x24
pid=""

# A broken panel ends the program with one line naming what failed.
expect_refusal() {
    local case="$1" expected="$2" folder
    folder=$(mktemp -d)
    cp -r media "$folder/"
    "$3" "$folder/media"
    (cd "$folder" && exec timeout 30 "$velmora") >"$e2e_artifacts/$case.out" 2>"$e2e_artifacts/$case.err"
    local status=$?
    rm -rf "$folder"
    [ "$status" -eq 1 ] || e2e_fail "$case: status $status, not 1"
    # The engine warns on every start that this server cannot switch to full screen.
    [ "$(grep -v "^velmora: VidMode" "$e2e_artifacts/$case.err")" = "velmora: $expected" ] \
        || e2e_fail "$case: stderr was \"$(cat "$e2e_artifacts/$case.err")\", not \"velmora: $expected\""
}
no_layout() { rm "$1/gui.xml"; }
no_selector() { sed -i 's/value="106"/value="906"/' "$1/gui.xml"; }
bad_font() { echo "not a font" >"$1/font1/font.xml"; }
# Inside the closing tag on the last line, whatever the layout holds.
cut_layout() { truncate -s -5 "$1/gui.xml"; }
cut_walls() { truncate -s 5262 "$1/walls.b3d"; }
expect_refusal no-layout "cannot load the panel layout media/gui.xml: the file is missing" no_layout
expect_refusal no-selector "media/gui.xml has no selector box (ID 106)" no_selector
expect_refusal bad-font "cannot load the font media/font1/font.xml: line 1: syntax error" bad_font
expect_refusal cut-layout "cannot load the panel layout media/gui.xml: line $(wc -l <media/gui.xml): unclosed token" cut_layout
expect_refusal cut-walls \
    "cannot load the mesh media/walls.b3d: the BB3D chunk at byte 0 runs past the end of the file (5262 bytes)" cut_walls

area_of() { echo "${area[$1]:?no element $1 in media/gui.xml}"; }

click_arena() {
    xdotool mousemove --window "$window" --sync $((WIDTH - 40)) $((HEIGHT / 2)) click 1
    sleep 0.4
}

shot() {
    sleep "${2:-0.3}"
    e2e_screenshot "$1"
}

# Cuts a screenshot to a rectangle, shrunk by the given inset; prints the file.
crop_area() {
    local name="$1" x1="$2" y1="$3" x2="$4" y2="$5" inset="${6:-0}"
    local out="$e2e_artifacts/$name-$x1-$y1-$x2-$y2.png"
    convert "$e2e_artifacts/$name.png" \
        -crop "$((x2 - x1 - 2 * inset))x$((y2 - y1 - 2 * inset))+$((x1 + inset))+$((y1 + inset))" +repage "$out"
    echo "$out"
}

cut_element() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"$(area_of "$2")"
    crop_area "$1" "$x1" "$y1" "$x2" "$y2" "${3:-0}"
}

# Number of pixels that differ between two pictures of one size.
differing() {
    compare -metric AE -fuzz "${3:-3}%" "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Pixels dark in every channel: text, but not the red sensor lines.
dark_pixels() {
    convert "$1" -separate -evaluate-sequence max -threshold 50% -format "%[fx:int((1-mean)*w*h)]" info:
}

# Whether a log row shows text: the light grey backing a line has and an
# empty row lacks, light in every channel, which the dark floor, the red
# sensor lines and the yellowish items and cars under the lamp are not.
row_has_text() {
    local share
    share=$(convert "$(crop_area "$1" $(log_row "$2"))" -separate -evaluate-sequence min -threshold 75% \
        -format "%[fx:mean]" info:)
    awk -v s="$share" 'BEGIN { exit !(s > 0.1) }'
}

expect_same() {
    local count
    count=$(differing "$1" "$2")
    [ "${count%.*}" -le "${3:-0}" ] || e2e_fail "$4 ($count pixels differ between $(basename "$1") and $(basename "$2"))"
}

expect_different() {
    local count
    count=$(differing "$1" "$2")
    [ "${count%.*}" -gt "${3:-50}" ] || e2e_fail "$4 (only $count pixels differ between $(basename "$1") and $(basename "$2"))"
}

"$velmora" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas
echo "window ${WIDTH}x${HEIGHT}; parameter window at $(area_of 100)"

# The five log rows sit at the bottom left, 16 pixels each, the newest on top.
log_row() { echo 10 $((HEIGHT - 90 + 16 * $1)) 510 $((HEIGHT - 90 + 16 * ($1 + 1))); }
# A stretch of arena right of the parameter window, where cars and items show.
read -r _ _ panel_right _ <<<"$(area_of 100)"
arena_right=$((panel_right + 320 < WIDTH - 20 ? panel_right + 320 : WIDTH - 20))
arena_box="$((panel_right + 20)) $((HEIGHT / 2 - 150)) $arena_right $((HEIGHT / 2 + 150))"
# Everything between the small windows at the top and the log at the bottom.
scene_box="20 120 $((WIDTH - 20)) $((HEIGHT - 100))"

shot idle 2
shot idle-again 1
expect_same "$(crop_area idle $scene_box)" "$(crop_area idle-again $scene_box)" 20 "the idle arena is not still"
idle_population=$(cut_element idle 104 3)

# Clicking into a box empties it; leaving it empty restores it.
layout_click 104
shot population-focused
shown=$(dark_pixels "$idle_population")
left=$(dark_pixels "$(cut_element population-focused 104 3)")
[ "$shown" -gt 20 ] && [ "$left" -lt $((shown / 3)) ] \
    || e2e_fail "the population box was not emptied when clicked ($left dark pixels, $shown before)"
click_arena
shot population-left
expect_same "$idle_population" "$(cut_element population-left 104 3)" 0 "the population box was not restored"

# A new generation time and a new mutation magnitude, each confirmed with
# Enter; a later restore rewrites both from the stored values as "12.0".
layout_click 102
xdotool type --delay 60 "12"
xdotool key Return
layout_click 109
xdotool type --delay 60 "12"
xdotool key Return
layout_click 104
click_arena
shot edited
expect_same "$(cut_element edited 102 3)" "$(cut_element edited 109 3)" 0 "the typed generation time was not stored as 12.0"
expect_same "$idle_population" "$(cut_element edited 104 3)" 0 "the population box changed"
expect_different "$(cut_element idle 102 3)" "$(cut_element edited 102 3)" 20 "the generation time box still shows the default"

# Start: the parameter window gives way to the run windows and the cars move.
# Space and Enter must no longer reach the hidden Start button; they are
# pressed well before the first generation could end and write a line.
layout_click 101
shot run 1
xdotool key space Return space Return
shot after-keys 0.5
shot run-later 0.5
expect_different "$(cut_element idle 100)" "$(cut_element run 100)" 1000 "the parameter window did not go"
expect_different "$(cut_element idle 200)" "$(cut_element run 200)" 500 "the camera window did not appear"
expect_different "$(cut_element idle 400)" "$(cut_element run 400)" 500 "the run window did not appear"
expect_different "$(crop_area run $scene_box)" "$(crop_area run-later $scene_box)" 300 "nothing moves in the arena"
row_has_text run 0 || e2e_fail "no start line in the log"
# The start line goes on in the rows below the first; the log echoes every
# line to standard output, where it is the only one.
[ "$(wc -l <"$e2e_artifacts/velmora.out")" -eq 1 ] \
    || e2e_fail "more than one line in the log after Start: $(cat "$e2e_artifacts/velmora.out")"
[ "$(grep -c "^Evolution started" "$e2e_artifacts/velmora.out")" -eq 1 ] || e2e_fail "a key press started a second run"

# Fast mode: only its own window shows, and generations pile up in the log
# far faster than the 12 s each would take at normal speed.
layout_click 401
shot fast 0.5
expect_different "$(cut_element run 400)" "$(cut_element fast 400)" 500 "the run window did not go in fast mode"
for _ in $(seq 20); do
    shot fast-log 1
    row_has_text fast-log 4 && break
done
row_has_text fast-log 4 || e2e_fail "fast mode did not fill the log with four generation reports within 20 s"
layout_click 301
# A pointer left resting on the button it clicked brings up the tooltip of
# whatever lies under it once the windows come back.
xdotool mousemove --window "$window" --sync $((WIDTH - 40)) $((HEIGHT / 2))
shot normal 0.5
expect_same "$(cut_element run 400)" "$(cut_element normal 400)" 30 "the run window did not come back after fast mode"
expect_same "$(cut_element run 200)" "$(cut_element normal 200)" 30 "the camera window did not come back after fast mode"
layout_click 401
layout_click 301

# Stop: the parameter window returns with the edited values, the run's seed
# and Continue beside Start; the log holds only where the run was kept.
layout_click 402
shot stopped 0.5
for id in 102 104 109 114 101 112; do
    expect_same "$(cut_element edited "$id")" "$(cut_element stopped "$id")" 30 "element $id did not come back as it was"
done
# The Seed box, empty at Start, holds the run's seed.
expect_different "$(cut_element edited 113)" "$(cut_element stopped 113)" 100 "the Seed box does not hold the run's seed after Stop"
expect_different "$(cut_element edited 115)" "$(cut_element stopped 115)" 200 "Stop did not offer Continue"
row_has_text stopped 0 || e2e_fail "Stop did not say where it kept the run"
for row in 1 2 3 4; do
    row_has_text stopped "$row" && e2e_fail "the log was not cleared (row $row)"
done
expect_same "$(crop_area idle $arena_box)" "$(crop_area stopped $arena_box)" 30 "cars or items remain after Stop"

layout_click 112
e2e_wait_exit "$pid" 10 || e2e_fail "Quit did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status after Quit; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "panel test passed"
