#!/usr/bin/env bash
# A click on a car in the arena follows that car: the log (echoed on standard
# output) names it, the cyan ring goes with it, and Follow best car goes back
# to the fittest car. The mouse wheel brings the camera closer, so that the
# ring, drawn about as large as the car near the camera, grows on the screen.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
work=$(mktemp -d)
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

e2e_start_xvfb 1024x768x24
export XDG_DATA_HOME="$work/data"
out="$e2e_artifacts/velmora.out"

"$velmora" --windowed 1024x768 --seed 2024 >"$out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas
sleep 1

wait_for_line() {
    for _ in $(seq $((${2:-30} * 10))); do
        grep -q -- "$1" "$out" && return 0
        sleep 0.1
    done
    return 1
}

# A long generation of many cars, so that none ends while the test clicks.
layout_type_into 102 120
layout_type_into 104 40
layout_click 101
wait_for_line "^Evolution started with seed 2024: " 5 || e2e_fail "the run did not start: $(cat "$out")"
sleep 1
# Without the sensor lines, and standing still, the cars are easy to find.
xdotool key l
xdotool key space
sleep 1

# "x y" of each pixel of the screenshot $1 for which the awk condition $2 on
# r, g and b holds: in the arena's middle, clear of every window and panel,
# or with a third argument "whole", anywhere.
pixels() {
    local left=$((WIDTH / 5)) top=$((HEIGHT / 4)) width=$((WIDTH * 2 / 5)) height=$((HEIGHT / 2))
    [ "${3:-}" = whole ] && { left=0; top=0; width=$WIDTH; height=$HEIGHT; }
    convert "$e2e_artifacts/$1.png" -crop "${width}x${height}+${left}+${top}" +repage -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p' |
        awk -v left="$left" -v top="$top" "{ r = \$3; g = \$4; b = \$5; if ($2) print \$1 + left, \$2 + top }"
}
RING='r < 60 && g > 200 && b > 230'
# The cars' blue bodies under the lamp; the floor is grey and the items pale.
BODY='b - r > 50 && g > 70 && g < 170 && b < 200'

e2e_screenshot arena
ring=$(pixels arena "$RING")
[ -n "$ring" ] || e2e_fail "no followed car's ring in the arena (arena.png)"
read -r ring_x ring_y < <(echo "$ring" | awk '{ x += $1; y += $2; n++ } END { printf "%d %d\n", x / n, y / n }')
# The middle of the densest patch of body pixels well away from the ring.
target=$(pixels arena "$BODY" | awk -v rx="$ring_x" -v ry="$ring_y" '
    ($1 - rx) ^ 2 + ($2 - ry) ^ 2 > 60 ^ 2 { x[NR] = $1; y[NR] = $2; at[$1 "," $2] = 1 }
    END {
        for (i in x) {
            n = 0
            for (dx = -3; dx <= 3; dx++) for (dy = -3; dy <= 3; dy++) n += ((x[i] + dx) "," (y[i] + dy)) in at
            if (n > best) { best = n; bx = x[i]; by = y[i] }
        }
        if (best >= 6) print bx, by
    }')
[ -n "$target" ] || e2e_fail "no other car found in the arena (arena.png)"
read -r car_x car_y <<<"$target"
echo "followed car's ring at $ring_x,$ring_y; clicking a car at $car_x,$car_y"

xdotool mousemove --window "$window" --sync "$car_x" "$car_y" click 1
wait_for_line "^Following car [0-9]* (Follow best car goes back)\.$" 5 \
    || e2e_fail "a click on the car at $car_x,$car_y followed nothing: $(tail -n 3 "$out")"
grep "^Following car" "$out"

# The follow camera glides to the chosen car, still paused.
sleep 3
e2e_screenshot followed
near=$(pixels followed "$RING" whole | wc -l)
[ "$near" -gt 0 ] || e2e_fail "the chosen car has no ring (followed.png)"
for _ in 1 2 3 4; do
    xdotool click 4
    sleep 0.1
done
sleep 3
e2e_screenshot zoomed
nearer=$(pixels zoomed "$RING" whole | wc -l)
echo "ring pixels: $near following, $nearer after four notches of the wheel"
[ "$nearer" -gt $((near * 3 / 2)) ] || e2e_fail "the wheel did not bring the camera closer (followed.png, zoomed.png)"

layout_click 202
wait_for_line "^Camera is now following the best performing vehicle\.$" 5 \
    || e2e_fail "Follow best car said nothing: $(tail -n 3 "$out")"

xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "follow test passed"
