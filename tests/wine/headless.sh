#!/usr/bin/env bash
# Runs the Windows headless program under Wine: it writes one CSV row per
# generation, the same seed gives the same rows apart from the two timing
# columns (to standard output and to a file alike), another seed other rows,
# --version names the release and a bad command line ends with status 2.
set -u
headless="$(dirname "$(realpath "$1")")/velmora-headless.exe"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs the program in the source tree, where it finds the media.
run() {
    timeout 120 wine "$headless" --generations 3 --population 12 --items 30 "$@"
}

# The rows without the timing columns and without Windows line ends.
rows() {
    tr -d '\r' <"$1" | cut -d, -f1-6
}

for round in first second; do
    run --seed 7 >"$scratch/$round.csv" 2>"$scratch/$round.err" \
        || fail "the $round run failed: $(cat "$scratch/$round.err")"
done
tr -d '\r' <"$scratch/first.err" | grep -qx "seed: 7" || fail "no seed line on stderr: $(cat "$scratch/first.err")"
[ "$(tr -d '\r' <"$scratch/first.csv" | head -n 1)" = \
  "generation,best,mean,median,worst,items_collected,seconds,steps_per_second" ] \
    || fail "unexpected header: $(head -n 1 "$scratch/first.csv")"
[ "$(rows "$scratch/first.csv" | tail -n +2 | cut -d, -f1 | tr '\n' ' ')" = "1 2 3 " ] \
    || fail "not one row per generation: $(cat "$scratch/first.csv")"
awk -F, 'NR > 1 && NF != 8 { bad = 1 } END { exit bad }' "$scratch/first.csv" \
    || fail "a row without eight columns: $(cat "$scratch/first.csv")"
[ "$(rows "$scratch/first.csv")" = "$(rows "$scratch/second.csv")" ] \
    || fail "the same seed gave other rows: $(cat "$scratch/first.csv") / $(cat "$scratch/second.csv")"

run --seed 8 >"$scratch/other.csv" 2>/dev/null || fail "the run with seed 8 failed"
[ "$(rows "$scratch/first.csv")" != "$(rows "$scratch/other.csv")" ] || fail "seeds 7 and 8 gave the same rows"

run --seed 7 --out "$(winepath -w "$scratch/file.csv")" >/dev/null 2>&1 || fail "the run writing to a file failed"
[ "$(rows "$scratch/file.csv")" = "$(rows "$scratch/first.csv")" ] \
    || fail "the file holds other rows: $(cat "$scratch/file.csv")"

# The version the build wrote in, the one debian/changelog releases.
released=$(sed -n '1s/^velmora (\([^)]*\)).*/\1/p' debian/changelog)
version=$(timeout 60 wine "$headless" --version | tr -d '\r')
[ "$version" = "velmora-headless $released" ] || fail "--version says '$version', not velmora-headless $released"

run --generations none >/dev/null 2>"$scratch/bad.err"
status=$?
[ "$status" -eq 2 ] || fail "a bad command line ended with status $status, not 2"
echo "Windows headless test passed"
