#!/usr/bin/env bash
# Runs the real velmora-headless and checks where its output goes: the CSV
# on standard output or in the --out file, whole, and nothing else there;
# an existing --out file survives a run that cannot start.
set -u
headless="$(realpath "$2")/velmora-headless"
source_dir="$PWD"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

header="generation,best,mean,median,worst,items_collected,seconds,steps_per_second"
run=(--seed 3 --generations 2 --generation-time 1 --population 4)

check_csv() {
    local file="$1" what="$2"
    [ "$(head -n 1 "$file")" = "$header" ] || fail "$what: first line is not the header: $(head -c 200 "$file")"
    [ "$(wc -l <"$file")" -eq 3 ] || fail "$what: expected 3 lines, got: $(cat "$file")"
}

# "-" and /dev/stdout both mean standard output, whether it is a pipe or a file.
"$headless" "${run[@]}" --out - 2>"$work/dash.err" | cat >"$work/dash.csv"
check_csv "$work/dash.csv" "--out -"
grep -q "^$header" "$work/dash.err" && fail "--out -: the CSV went to standard error"

"$headless" "${run[@]}" --out /dev/stdout 2>"$work/dev.err" | cat >"$work/dev-pipe.csv"
check_csv "$work/dev-pipe.csv" "--out /dev/stdout into a pipe"
grep -q "^$header" "$work/dev.err" && fail "--out /dev/stdout: the CSV went to standard error"
"$headless" "${run[@]}" --out /dev/stdout >"$work/dev-file.csv" 2>/dev/null
check_csv "$work/dev-file.csv" "--out /dev/stdout into a file"
[ -L /dev/stdout ] || [ -c /dev/stdout ] || fail "/dev/stdout was replaced"

# A path that is standard output or error, by name or as the same file, is
# written through that descriptor: what the file held stays, and what comes
# after lands after the CSV.
for out in /dev/stdout /dev/fd/1 /proc/self/fd/1 "$work/appended.csv"; do
    echo old >"$work/appended.csv"
    ("$headless" "${run[@]}" --out "$out" 2>/dev/null; echo after) >>"$work/appended.csv"
    [ "$(head -n 1 "$work/appended.csv")" = old ] && [ "$(tail -n 1 "$work/appended.csv")" = after ] \
        || fail "--out $out appended to standard output's file gave: $(head -c 300 "$work/appended.csv")"
    sed '1d;$d' "$work/appended.csv" >"$work/appended-rows.csv"
    check_csv "$work/appended-rows.csv" "--out $out >> FILE"
done
"$headless" "${run[@]}" --out /dev/stderr 2>"$work/errors.txt"
grep -q "^seed: 3$" "$work/errors.txt" || fail "--out /dev/stderr lost the messages: $(head -c 300 "$work/errors.txt")"
grep -q "^$header$" "$work/errors.txt" || fail "--out /dev/stderr lost the CSV: $(head -c 300 "$work/errors.txt")"

# A run ended by a signal, even one that cannot be caught, leaves no
# temporary file beside its files. Job control lets SIGINT reach a job
# started in the background. A file replaces its target by a rename, so for
# the moment between naming the finished file and renaming it a name exists
# that only a signal handler can remove: SIGKILL, which none can catch, may
# land in that moment, and is tried up to three times.
set -m
for signal in KILL TERM INT HUP; do
    attempts=1
    [ "$signal" = KILL ] && attempts=3
    for attempt in $(seq "$attempts"); do
        killed="$work/killed-$signal-$attempt"
        mkdir "$killed"
        "$headless" --seed 1 --generations 1000 --generation-time 1 --population 20 \
            --checkpoint "$killed/run.pop" --out "$killed/run.csv" 2>/dev/null &
        job=$!
        for _ in $(seq 100); do
            [ -e "$killed/run.pop" ] && break
            sleep 0.1
        done
        [ -e "$killed/run.pop" ] || fail "no checkpoint within 10 seconds before SIG$signal"
        kill -s "$signal" "$job"
        wait "$job"
        ls -A "$killed" | grep -q "^\." || break
        [ "$attempt" -lt "$attempts" ] || fail "SIG$signal left a temporary file: $(ls -A "$killed")"
    done
done
set +m

# A run whose start-up fails leaves an existing --out file as it was.
mkdir -p "$work/broken"
cp -r "$source_dir/media" "$work/broken/"
: >"$work/broken/media/vehicle.b3d"
echo "keep me" >"$work/keep.csv"
(cd "$work/broken" && "$headless" "${run[@]}" --out "$work/keep.csv") >"$work/broken.out" 2>"$work/broken.err"
status=$?
[ "$status" -eq 1 ] || fail "a run with a broken car mesh ended with status $status, not 1"
[ "$(cat "$work/keep.csv")" = "keep me" ] || fail "the existing --out file was changed: $(head -c 200 "$work/keep.csv")"
grep -v "^seed: " "$work/broken.err" | grep -qv "^velmora-headless: " \
    && fail "a line on standard error does not name velmora-headless: $(cat "$work/broken.err")"
[ -s "$work/broken.out" ] && fail "standard output is not empty: $(cat "$work/broken.out")"
ls -A "$work" | grep -q "^\.keep\.csv" && fail "a temporary file was left behind: $(ls -A "$work")"

# A finished run replaces the file whole and leaves no temporary file.
"$headless" "${run[@]}" --out "$work/keep.csv" 2>/dev/null || fail "a run into an existing file failed"
check_csv "$work/keep.csv" "--out over an existing file"
ls -A "$work" | grep -q "^\.keep\.csv" && fail "a temporary file was left behind: $(ls -A "$work")"

# --help wins wherever it stands.
"$headless" --population 0 --bogus --help >"$work/help.out" 2>"$work/help.err" || fail "--help after bad options did not exit 0"
grep -q "^Usage: velmora-headless" "$work/help.out" || fail "--help printed no usage: $(cat "$work/help.out")"

echo "headless output test passed"
