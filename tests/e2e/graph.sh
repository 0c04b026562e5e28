#!/usr/bin/env bash
# Runs a few short generations in the real program and checks on screenshots
# that the fitness graph draws its lines in their colours, and that G and the
# graph button hide and show it.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
trap 'e2e_stop_xvfb; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT

e2e_start_xvfb 1280x720x24
pid=""

# The lines' colours, as the graph draws them (src/ui/FitnessGraph.cpp).
best="#0072B2"
mean="#E69F00"
median="#009E73"
# The legend shows each colour on a short stroke of about this many pixels.
legend=60

"$velmora" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas

# The graph sits at the top right; this takes in all of it at any window size.
graph_region="$((WIDTH * 55 / 100)) 0 $WIDTH $((HEIGHT * 45 / 100))"

# Pixels of one colour (within a little tolerance) in the graph's region.
pixels_of() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"$graph_region"
    convert "$e2e_artifacts/$1.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage \
        -fuzz 4% -transparent "$2" -alpha extract -negate -format "%[fx:int(mean*w*h+0.5)]" info:
}

shot() {
    sleep "${2:-0.3}"
    e2e_screenshot "$1"
}

# Generations of two seconds among many items, so that fitness varies.
layout_click 102
xdotool type --delay 60 "2"
xdotool key Return
layout_click 103
xdotool type --delay 60 "600"
xdotool key Return
layout_click 101
shot started 0.5
started_best=$(pixels_of started "$best")
echo "right after Start: $started_best pixels of the best line's colour"
[ "$started_best" -le $((legend * 2)) ] || e2e_fail "the graph shows a line before any generation ended ($started_best pixels)"

# Normal speed: one generation every two seconds, slower under the sanitizers.
for _ in $(seq 40); do
    shot running 1
    [ "$(pixels_of running "$best")" -gt $((legend + 150)) ] && break
done
read -r best_count mean_count median_count <<<"$(pixels_of running "$best") $(pixels_of running "$mean") $(pixels_of running "$median")"
echo "after a few generations: best $best_count, mean $mean_count, median $median_count pixels"
[ "$best_count" -gt $((legend + 150)) ] || e2e_fail "no line of the best fitness in the graph ($best_count pixels)"
[ "$mean_count" -ge $((legend / 2)) ] || e2e_fail "the mean's colour is missing from the graph ($mean_count pixels)"
[ "$median_count" -ge $((legend / 2)) ] || e2e_fail "the median's colour is missing from the graph ($median_count pixels)"

expect_hidden() {
    local colour count
    for colour in "$best" "$mean" "$median"; do
        count=$(pixels_of "$1" "$colour")
        [ "$count" -le 10 ] || e2e_fail "$2: $count pixels of $colour remain in the graph's place"
    done
}
expect_shown() {
    local count
    count=$(pixels_of "$1" "$best")
    [ "$count" -gt $((legend + 150)) ] || e2e_fail "$2: the best line did not come back ($count pixels)"
}

# The arena's own pixels must not be taken for the graph's: click into it first,
# so that no button has the focus when G is pressed.
xdotool mousemove --window "$window" --sync $((WIDTH / 2)) $((HEIGHT / 2)) click 1
xdotool key g
shot hidden-by-key 0.5
expect_hidden hidden-by-key "G did not hide the graph"
xdotool key g
shot shown-by-key 0.5
expect_shown shown-by-key "G again"

layout_click 404
shot hidden-by-button 0.5
expect_hidden hidden-by-button "the graph button did not hide the graph"
layout_click 404
shot shown-by-button 0.5
expect_shown shown-by-button "the graph button again"

xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "graph test passed"
