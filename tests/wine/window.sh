#!/usr/bin/env bash
# Starts the Windows program under Wine on a virtual X server, laid out as a
# user unpacks it (program, engine DLL and media in one folder) and started
# from another folder: the parameter window shows with the program's icon,
# Start begins a run whose cars move, and Escape ends it with status 0.
# Without its media folder it ends with one line and status 1.
set -u
velmora="$(realpath "$1")"
export E2E_ARTIFACTS="${E2E_ARTIFACTS:-$PWD/tests/e2e/artifacts}/wine"
source "$(dirname "$0")/../e2e/lib/xvfb.bash"
source "$(dirname "$0")/../e2e/lib/layout.bash"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

scratch=$(mktemp -d)
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir "$scratch/package" "$scratch/elsewhere"
cp "$velmora" "$(dirname "$velmora")/Irrlicht.dll" "$scratch/package/"
program="$scratch/package/$(basename "$velmora")"

e2e_start_xvfb 1280x720x24
# Wine's desktop belongs to the display of the first program its server ran:
# wait until programs run without a display have let the server end.
timeout 60 wineserver -w || e2e_fail "Wine's server is still busy after 60 s"

# Without media beside it or in the working directory: one line, status 1.
(cd "$scratch/elsewhere" && exec timeout 60 wine "$program") \
    >"$e2e_artifacts/no-media.out" 2>"$e2e_artifacts/no-media.err"
status=$?
tr -d '\r' <"$e2e_artifacts/no-media.err" >"$e2e_artifacts/no-media.txt"
[ "$status" -eq 1 ] || e2e_fail "without media the status was $status, not 1"
[ "$(wc -l <"$e2e_artifacts/no-media.txt")" -eq 1 ] \
    || e2e_fail "without media stderr was not one line: $(cat "$e2e_artifacts/no-media.txt")"
grep -q "^velmora: cannot find the media folder" "$e2e_artifacts/no-media.txt" \
    || e2e_fail "the message does not name the media folder: $(cat "$e2e_artifacts/no-media.txt")"

cp -r media "$scratch/package/"
(cd "$scratch/elsewhere" && exec timeout 300 wine "$program") \
    >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
# Wine takes a while to start a program on a cold or busy machine.
window=$(e2e_wait_for_window 120) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
# The icon from the program's resource reaches the window (Wine hands it to X).
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (' || e2e_fail "the window has no icon"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas

crop() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"$2"
    local out="$e2e_artifacts/$1-$x1-$y1-$x2-$y2.png"
    convert "$e2e_artifacts/$1.png" -crop "$((x2 - x1))x$((y2 - y1))+$x1+$y1" +repage "$out"
    echo "$out"
}
differing() {
    compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 | cut -d' ' -f1
}
# Pixels dark in every channel: the panel's text, which the arena lacks.
dark_pixels() {
    convert "$1" -separate -evaluate-sequence max -threshold 35% -format "%[fx:int((1-mean)*w*h)]" info:
}

# The first frames may still be black while Wine sets up OpenGL.
for _ in $(seq 30); do
    sleep 1
    e2e_screenshot panel
    read -r mean deviation <<<"$(e2e_image_stats panel)"
    awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.15 && d > 0.02) }' && break
done
echo "panel screenshot: mean brightness $mean, deviation $deviation"
awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.15 && d > 0.02) }' \
    || e2e_fail "the window shows nothing rendered (mean $mean, deviation $deviation)"
panel_text=$(dark_pixels "$(crop panel "${area[100]}")")
[ "$panel_text" -gt 1500 ] || e2e_fail "no parameter window with its labels ($panel_text dark pixels where it belongs)"

read -r x1 y1 x2 y2 <<<"${area[101]}"
xdotool mousemove --window "$window" --sync $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) click 1
sleep 2
e2e_screenshot run
sleep 1
e2e_screenshot run-later
gone=$(differing "$(crop panel "${area[100]}")" "$(crop run "${area[100]}")")
[ "${gone%.*}" -gt 5000 ] || e2e_fail "the parameter window did not go after Start ($gone pixels changed)"
scene="20 120 $((WIDTH - 20)) $((HEIGHT - 100))"
moved=$(differing "$(crop run "$scene")" "$(crop run-later "$scene")")
[ "${moved%.*}" -gt 300 ] || e2e_fail "nothing moves in the arena after Start ($moved pixels changed)"

xdotool key Escape
e2e_wait_exit "$pid" 30 || e2e_fail "Escape did not end the program within 30 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status after Escape; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "Windows window test passed"
