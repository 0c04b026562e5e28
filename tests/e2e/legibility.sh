#!/usr/bin/env bash
# Reads the real window's texts where they used to be cut or drawn over each
# other: fast mode's progress line at 800x600 with a 10-digit seed, the seed
# and the speed each on a row of its own; and the start line in the log at
# 1024x768, going on in the rows below instead of ending at the log's edge.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
trap 'e2e_stop_xvfb; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "${data:-}"' EXIT

data=$(mktemp -d)
export XDG_DATA_HOME="$data"
pid=""

# Pixels as dark as the panels' text (within a little) in a region "x1 y1 x2 y2".
text_pixels() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"$2"
    convert "$e2e_artifacts/$1.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage \
        -colorspace Gray -threshold 25% -negate -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Starts the program in a window of $1 with the options after it.
open_window() {
    local size="$1"
    shift
    "$velmora" --windowed "$size" "$@" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
    pid=$!
    window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    layout_read_areas
}

close_window() {
    xdotool key Escape
    e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
    pid=""
}

e2e_start_xvfb 1024x768x24

# Fast mode at 800x600. The progress panel takes the right of the screen
# beside the run windows (MonitorLayout): its first row the generation and
# seed, its second the speed.
open_window 800x600 --seed 4294967295
layout_click 101
layout_click 401
sleep 3
xdotool mousemove --window "$window" --sync 600 400
sleep 0.5
e2e_screenshot fast
grep -q "^Evolution started with seed 4294967295: " "$e2e_artifacts/velmora.out" \
    || e2e_fail "no start line with the seed on standard output"
# The seed's row ends well before the panel does; before, the speed was
# drawn over its right half.
seed_row_end=$(text_pixels fast "690 13 786 27")
speed_row=$(text_pixels fast "410 27 786 41")
echo "fast mode at 800x600: $seed_row_end text pixels after the seed, $speed_row in the speed's row"
[ "$seed_row_end" -le 3 ] || e2e_fail "something is drawn after the seed in its row ($seed_row_end pixels)"
[ "$speed_row" -gt 100 ] || e2e_fail "fast mode's speed is not in the second row ($speed_row pixels)"
close_window

# The start line at 1024x768 takes three of the log's rows at the bottom
# left (16 pixels apart from 90 above the bottom), each row with text.
open_window 1024x768 --seed 4294967295
layout_click 101
xdotool mousemove --window "$window" --sync 600 300
sleep 1
e2e_screenshot start-line
for row in 0 1 2; do
    top=$((HEIGHT - 90 + 16 * row))
    pixels=$(text_pixels start-line "10 $top 510 $((top + 16))")
    echo "log row $row: $pixels text pixels"
    [ "$pixels" -gt 300 ] || e2e_fail "the start line does not go on into log row $row ($pixels pixels)"
done
close_window
echo "legibility test passed"
