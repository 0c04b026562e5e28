#!/usr/bin/env bash
# Starts the program again and again on an X server that resets whenever its
# last client leaves, as a bare Xvfb does: every start must open its window.
# The server's log shows what start-up does to it: the program connects at
# most twice (its own look at the screen, and the engine's window) and never
# leaves the server without a client of its own before the window shows,
# which would reset the server under the next connection. That server has no
# VidMode, and a window as large as the screen asks for no mode switch, so
# the engine must not warn that it cannot switch.
set -u
velmora="$(realpath "$1")"
source "$(dirname "$0")/lib/xvfb.bash"
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; e2e_stop_xvfb' EXIT

e2e_start_resetting_xvfb 1280x720x24
screen="$e2e_artifacts/Xvfb_screen0"
log="$e2e_artifacts/xvfb.log"

# The screen's mean brightness (0..1), read from the server's file: a client
# of this script's own would keep the server from resetting, or reset it.
brightness() {
    convert "xwd:$screen" -colorspace Gray -format "%[fx:mean]" info: 2>/dev/null || echo 0
}

# From the server's log lines given: "CONNECTIONS DROPPED OPEN" of process
# $1 (any process when empty), where DROPPED is 1 when all its connections had
# closed before its last one opened, and OPEN counts those not closed yet.
connections_of() {
    awk -v pid="$1" '
        match($0, /client [0-9]+ connected from .* pid=[0-9]+ /) {
            n = split(substr($0, RSTART, RLENGTH), word, /[ =]/)
            if (pid == "" || word[n - 1] == pid) { open[word[2]] = 1; count++; connections++ }
            next
        }
        match($0, /client [0-9]+ disconnected/) {
            split(substr($0, RSTART, RLENGTH), word, " ")
            if (word[2] in open) { delete open[word[2]]; if (--count == 0) closed = 1 }
        }
        END { print connections + 0, (closed && count > 0) ? 1 : 0, count + 0 }'
}

# The server forgets a root window property when it resets: without the reset
# this test would prove nothing.
xprop -root -format VELMORA_RESET_CHECK 8s -set VELMORA_RESET_CHECK kept \
    || e2e_fail "cannot set a property on the root window"
forgotten=false
for _ in $(seq 50); do
    if property=$(xprop -root VELMORA_RESET_CHECK 2>&1) && [[ "$property" == *"not found"* || "$property" == *"no such atom"* ]]; then
        forgotten=true
        break
    fi
    sleep 0.1
done
$forgotten || e2e_fail "the server does not reset when its last client leaves: $property"

for start in 1 2 3 4 5; do
    # The server has seen every client leave, the last program and this
    # script's own: a connection made before that would be cut by the reset
    # that follows.
    for _ in $(seq 100); do
        read -r _ _ open <<<"$(connections_of "" <"$log")"
        [ "$open" -eq 0 ] && break
        sleep 0.1
    done
    [ "$open" -eq 0 ] || e2e_fail "start $start: a client stays connected: $(cat "$log")"
    # Black again: the last window has gone.
    for _ in $(seq 300); do
        awk -v b="$(brightness)" 'BEGIN { exit !(b < 0.01) }' && break
        sleep 0.1
    done
    awk -v b="$(brightness)" 'BEGIN { exit !(b < 0.01) }' \
        || e2e_fail "start $start: the screen still shows the last window"
    logged=$(wc -l <"$log")
    "$velmora" >"$e2e_artifacts/start$start.out" 2>"$e2e_artifacts/start$start.err" &
    pid=$!
    shown=false
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        if awk -v b="$(brightness)" 'BEGIN { exit !(b > 0.15) }'; then
            shown=true
            break
        fi
        sleep 0.1
    done
    $shown || e2e_fail "start $start: no window showed: $(cat "$e2e_artifacts/start$start.err")"
    read -r connections dropped _ <<<"$(tail -n +"$((logged + 1))" "$log" | connections_of "$pid")"
    [ "$dropped" -eq 0 ] \
        || e2e_fail "start $start: start-up left the server without a connection of its own before the window: $(tail -n +"$((logged + 1))" "$log")"
    [ "$connections" -ge 1 ] && [ "$connections" -le 2 ] \
        || e2e_fail "start $start: start-up connected $connections times: $(tail -n +"$((logged + 1))" "$log")"

    # The program holds its connection now, so this script's clients cannot
    # reset the server under it.
    window=$(e2e_wait_for_window 10) || e2e_fail "start $start: the window shows but is not named Velmora"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --sync $((X + 5)) $((Y + 5))
    xdotool key Escape
    e2e_wait_exit "$pid" 10 || e2e_fail "start $start: Escape did not end the program within 10 s"
    pid=""
    [ "$exit_status" -eq 0 ] || e2e_fail "start $start: the program ended with status $exit_status: $(cat "$e2e_artifacts/start$start.err")"
    grep -i "vidmode\|randr" "$e2e_artifacts/start$start.err" "$e2e_artifacts/start$start.out" \
        && e2e_fail "start $start: the engine warned about a mode switch nothing asked for"
    echo "start $start: the window opened ($connections connections)"
done
echo "display reset test passed"
