# Shared helpers for the end-to-end scripts: a private X server, screenshots
# kept on failure, and waiting for the program's window.

# The system's OpenGL driver is loaded and unloaded at run time, so leak
# reports from it cannot be told apart from ours; leaks are checked by the
# null-driver tests, the real window only for its behaviour.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

e2e_artifacts="${E2E_ARTIFACTS:-$PWD/tests/e2e/artifacts}/$(basename "$0" .sh)"
xvfb_pid=""

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "Screenshots and logs kept in $e2e_artifacts" >&2
    exit 1
}

# Starts a private Xvfb and exports DISPLAY. The server picks a free display
# number itself, so that scripts run side by side never share one, and it does
# not reset when a client leaves, so one script can start several programs.
e2e_start_xvfb() {
    e2e_launch_xvfb "${1:-1280x720x24}" -noreset
    for _ in $(seq 100); do
        if [ -s "$e2e_artifacts/display" ] && xdpyinfo -display ":$(cat "$e2e_artifacts/display")" >/dev/null 2>&1; then
            export DISPLAY=":$(cat "$e2e_artifacts/display")"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "could not start Xvfb: $(cat "$e2e_artifacts/xvfb.log")"
}

# Starts a private Xvfb as a bare one runs: it resets whenever its last client
# leaves. Its screen, black until drawn on, is kept in the file
# $e2e_artifacts/Xvfb_screen0 (XWD), and its log (xvfb.log) names each
# client's connection with the client's process id. Waits without connecting,
# since a client's leaving would reset the server.
e2e_start_resetting_xvfb() {
    e2e_launch_xvfb "${1:-1280x720x24}" -br -audit 4 -fbdir "$e2e_artifacts"
    for _ in $(seq 100); do
        if [ -s "$e2e_artifacts/display" ]; then
            export DISPLAY=":$(cat "$e2e_artifacts/display")"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    e2e_fail "could not start Xvfb: $(cat "$e2e_artifacts/xvfb.log")"
}

# e2e_launch_xvfb SIZE OPTION...: the server writes its display number into
# $e2e_artifacts/display once it takes connections.
e2e_launch_xvfb() {
    local size="$1"
    shift
    rm -rf "$e2e_artifacts"
    mkdir -p "$e2e_artifacts"
    Xvfb -displayfd 1 -screen 0 "$size" -nolisten tcp "$@" \
        >"$e2e_artifacts/display" 2>"$e2e_artifacts/xvfb.log" &
    xvfb_pid=$!
}

e2e_stop_xvfb() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

# Prints the id of the window named Velmora once it is mapped, waiting up to
# $1 seconds (default 30).
e2e_wait_for_window() {
    local id
    for _ in $(seq $((${1:-30} * 10))); do
        id=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

e2e_screenshot() {
    import -window root "$e2e_artifacts/$1.png"
}

# Mean brightness (0..1) and standard deviation of a screenshot.
e2e_image_stats() {
    convert "$e2e_artifacts/$1.png" -colorspace Gray -format "%[fx:mean] %[fx:standard_deviation]" info:
}

# Waits up to $2 seconds for process $1 (a child of this shell) to end and
# sets exit_status to its status; fails when it is still running.
e2e_wait_exit() {
    local pid="$1" seconds="$2"
    for _ in $(seq $((seconds * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            exit_status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}
