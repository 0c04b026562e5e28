#!/usr/bin/env bash
# Runs the real velmora-headless on a pseudo-terminal, its CSV rows and its
# progress line on one screen, and checks what the screen shows: whole rows,
# the finished progress line and the closing line. Then two runs without a
# seed, started together, must get different seeds.
set -u
headless="$(realpath "$2")/velmora-headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The screen a terminal would show: a carriage return goes back to the first
# column, later characters overwrite earlier ones on the line.
python3 - "$headless" >"$work/screen.txt" <<'PY' || fail "the run on a pseudo-terminal failed"
import os, pty, subprocess, sys

master, slave = pty.openpty()
run = subprocess.Popen([sys.argv[1], "--seed", "7", "--generations", "4", "--population", "20",
                        "--generation-time", "4"], stdin=slave, stdout=slave, stderr=slave)
os.close(slave)
output = b""
while True:
    try:
        chunk = os.read(master, 4096)
    except OSError:
        break
    if not chunk:
        break
    output += chunk
if run.wait(timeout=120) != 0:
    sys.exit(1)
lines, line, column = [], [], 0
for character in output.decode():
    if character == "\r":
        column = 0
    elif character == "\n":
        lines.append("".join(line).rstrip())
        line, column = [], 0
    else:
        line[column:column + 1] = [character]
        column += 1
lines.append("".join(line).rstrip())
print("\n".join(lines))
PY

header="generation,best,mean,median,worst,items_collected,seconds,steps_per_second"
grep -qx "$header" "$work/screen.txt" || fail "the header is not a line of its own: $(cat -A "$work/screen.txt")"
rows=$(grep -E '^[0-9]+,' "$work/screen.txt")
[ "$(echo "$rows" | cut -d, -f1 | tr '\n' ' ')" = "1 2 3 4 " ] || fail "the rows are not 1 to 4: $(cat -A "$work/screen.txt")"
echo "$rows" | grep -qvE '^[0-9]+(,[0-9.e+-]+){7}$' && fail "a row is not whole: $(cat -A "$work/screen.txt")"
grep -q '\[' <<<"$rows" && fail "a row holds part of the progress line: $rows"
# Every other line is the seed, the finished progress line or the closing line.
others=$(grep -vxE "seed: 7|$header|[0-9]+,.*" "$work/screen.txt" | grep -v '^$')
[ "$(echo "$others" | wc -l)" -eq 2 ] || fail "unexpected lines on the screen: $others"
grep -qE '^\[#+\] 100\.0%  generation 4/4  best [0-9.]+  done$' <<<"$others" || fail "no finished progress line: $others"
best=$(echo "$rows" | cut -d, -f2 | sort -g | tail -n 1)
grep -qE "^done: 4 generations, best fitness $best, [0-9.]+ s, [0-9]+ world steps per second$" <<<"$others" \
    || fail "no closing line with the best fitness $best: $others"

# Two runs without a seed, started together.
for run in 1 2; do
    "$headless" --generations 1 --population 4 --generation-time 1 >"$work/$run.csv" 2>"$work/$run.err" &
done
wait
seed1=$(grep '^seed: ' "$work/1.err")
seed2=$(grep '^seed: ' "$work/2.err")
[ -n "$seed1" ] && [ "$seed1" != "$seed2" ] || fail "two runs started together got the seeds '$seed1' and '$seed2'"
echo "headless terminal test passed"
