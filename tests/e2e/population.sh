#!/usr/bin/env bash
# The program's command line and its population files: --help, refusals
# before any window opens, a run started from a file made by
# velmora-headless, saved again with the run window's button, and Stop
# refusing to keep the run in a pipe without holding the window up.
set -u
velmora="$(realpath "$1")"
headless="$(realpath "$2")/velmora-headless"
source "$(dirname "$0")/lib/xvfb.bash"
source "$(dirname "$0")/lib/layout.bash"
work=$(mktemp -d)
pid=""
trap 'e2e_stop_xvfb; [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

e2e_start_xvfb 1280x720x24

# Help and refusals come before any window: they need no display at all.
(unset DISPLAY; timeout 10 "$velmora" --help >"$work/help.out" 2>"$work/help.err")
status=$?
[ "$status" -eq 0 ] || e2e_fail "--help ended with status $status"
grep -q -- "--load FILE" "$work/help.out" || e2e_fail "--help does not describe --load: $(cat "$work/help.out")"
[ -s "$work/help.err" ] && e2e_fail "--help wrote to standard error: $(cat "$work/help.err")"

echo "velmora-population 1" >"$work/cut.pop"
mkfifo "$work/fifo.pop"
# Refusals of both programs, each within a time bound: a file that blocks
# its reader (a FIFO without a writer) must not hang the program.
expect_refusal() {
    local program="$1" expected="$2"
    shift 2
    (unset DISPLAY; timeout 10 "$program" "$@" >"$work/refused.out" 2>"$work/refused.err")
    local status=$?
    [ "$status" -eq 2 ] || e2e_fail "$program $*: status $status, not 2; stderr: $(cat "$work/refused.err")"
    [ "$(cat "$work/refused.err")" = "$expected" ] \
        || e2e_fail "$program $*: stderr was \"$(cat "$work/refused.err")\", not \"$expected\""
    [ -s "$work/refused.out" ] && e2e_fail "$program $*: wrote to standard output: $(cat "$work/refused.out")"
    return 0
}
expect_refusal "$velmora" "velmora: unknown option '--bogus' (see --help)" --bogus
expect_refusal "$velmora" "velmora: $work/missing.pop: cannot open it: No such file or directory" --load "$work/missing.pop"
expect_refusal "$velmora" "velmora: $work/cut.pop:2: the file ends where 'generation-time' should come: it is truncated" \
    --load "$work/cut.pop"
for program in "$velmora" "$headless"; do
    name=$(basename "$program")
    expect_refusal "$program" "$name: /proc/self/mem: cannot read it: Input/output error" --load /proc/self/mem
    expect_refusal "$program" \
        "$name: $work/fifo.pop: it is not a regular file (a pipe or a device?); give a saved population file" \
        --load "$work/fifo.pop"
done

# A short-lived population from the headless program; the window goes on from it.
"$headless" --seed 8 --generations 2 --generation-time 1 --population 6 --items 200 \
    --save "$work/start.pop" --out "$work/start.csv" 2>"$work/headless.err" \
    || e2e_fail "velmora-headless could not make a population: $(cat "$work/headless.err")"

export XDG_DATA_HOME="$work/data"
"$velmora" --load "$work/start.pop" >"$e2e_artifacts/velmora.out" 2>"$e2e_artifacts/velmora.err" &
pid=$!
window=$(e2e_wait_for_window) || e2e_fail "no Velmora window appeared; stderr: $(cat "$e2e_artifacts/velmora.err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
layout_read_areas

sleep 1
e2e_screenshot loaded
layout_point_at 101
xdotool click 1
sleep 0.4
# Until a generation has ended the button only says that there is nothing to save.
layout_point_at 403
saved=""
for _ in $(seq 30); do
    xdotool click 1
    sleep 0.3
    saved=$(find "$XDG_DATA_HOME/velmora" -name 'population-*-generation-*.txt' 2>/dev/null | head -n 1)
    [ -n "$saved" ] && break
    sleep 1
done
e2e_screenshot saved
[ -n "$saved" ] || e2e_fail "Save population wrote no file into $XDG_DATA_HOME/velmora within 30 s"
echo "saved $(basename "$saved")"
generation=$(sed -n 's/^generation \([0-9]*\)$/\1/p' "$saved")
[ "${generation:-0}" -ge 3 ] || e2e_fail "the saved file does not go on from generation 2: generation '$generation'"
[[ "$(basename "$saved")" == *"-generation-$generation.txt" ]] || e2e_fail "the file name does not carry generation $generation"
grep -qx "population 6" "$saved" || e2e_fail "the saved file does not hold the loaded population size"

# The saved file is a population the headless program goes on from.
"$headless" --load "$saved" --generations 1 --out "$work/resumed.csv" 2>"$work/resumed.err" \
    || e2e_fail "velmora-headless cannot go on from the saved file: $(cat "$work/resumed.err")"
[ "$(tail -n 1 "$work/resumed.csv" | cut -d, -f1)" -eq $((generation + 1)) ] \
    || e2e_fail "the resumed run does not number its generation $((generation + 1)): $(cat "$work/resumed.csv")"

# A pipe that nothing reads in place of last-run.txt: opening it would wait
# for a reader for ever.
last_run="$XDG_DATA_HOME/velmora/last-run.txt"
mkfifo "$last_run"
layout_click 402
refused=""
for _ in $(seq 50); do
    refused=$(grep -F "The last run was not kept in $last_run: " "$e2e_artifacts/velmora.out") && break
    sleep 0.1
done
[ -n "$refused" ] || e2e_fail "Stop did not refuse last-run.txt as a pipe: $(tail -n 3 "$e2e_artifacts/velmora.out")"
echo "refused: $refused"
[ -p "$last_run" ] || e2e_fail "Stop replaced the pipe last-run.txt"

xdotool key Escape
e2e_wait_exit "$pid" 10 || e2e_fail "Escape did not end the program within 10 s"
pid=""
[ "$exit_status" -eq 0 ] || e2e_fail "the program ended with status $exit_status; stderr: $(cat "$e2e_artifacts/velmora.err")"
echo "population test passed"
