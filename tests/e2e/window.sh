#!/usr/bin/env bash
# Starts the real program under a virtual X server: it must show the rendered
# arena with its icon, quit with status 0 on Escape, and refuse to start
# without a display.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
trap e2e_stop_xvfb EXIT

e2e_start_xvfb 1280x720x24

# Without any display: one clear line, status 1, quickly.
no_display_err="$e2e_artifacts/no-display.err"
(unset DISPLAY; timeout 20 "$velmora" >/dev/null 2>"$no_display_err")
status=$?
[ "$status" -eq 1 ] || e2e_fail "without a display the status was $status, not 1"
[ "$(wc -l <"$no_display_err")" -eq 1 ] || e2e_fail "without a display stderr was not one line: $(cat "$no_display_err")"
grep -qi "display" "$no_display_err" || e2e_fail "the message does not name the display: $(cat "$no_display_err")"

# Started from another folder, the program still finds its media.
workdir=$(mktemp -d)
(cd "$workdir" && exec "$velmora") >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || { kill "$pid"; e2e_fail "no Velmora window appeared"; }
# The window carries the program's icon for the window manager.
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ] ||
    { kill "$pid"; e2e_fail "the window's icons are not 16, 32, 48 and 64 pixels: '$icons'"; }
sleep 3
e2e_screenshot arena
read -r mean deviation <<<"$(e2e_image_stats arena)"
echo "arena screenshot: mean brightness $mean, deviation $deviation"
awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.15 && d > 0.02) }' \
    || { kill "$pid"; e2e_fail "the window shows no rendered arena (mean $mean, deviation $deviation)"; }

geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
xdotool mousemove --sync $((X + 5)) $((Y + 5))
xdotool key Escape
e2e_wait_exit "$pid" 10 || { kill -9 "$pid"; e2e_fail "Escape did not end the program within 10 s"; }
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status after Escape; stderr: $(cat "$e2e_artifacts/velmora.err")"
grep -q "X Error" "$e2e_artifacts/velmora.err" && e2e_fail "X errors: $(cat "$e2e_artifacts/velmora.err")"
# The engine's messages are the program's: on standard error, each with its
# prefix, none on standard output.
grep -qi "vidmode\|windowed mode\|irrlicht" "$e2e_artifacts/velmora.out" \
    && e2e_fail "the engine wrote on standard output: $(cat "$e2e_artifacts/velmora.out")"
grep -v "^velmora: " "$e2e_artifacts/velmora.err" \
    && e2e_fail "a line on standard error does not begin with \"velmora: \""
rmdir "$workdir"
echo "window test passed"
