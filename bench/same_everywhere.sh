#!/usr/bin/env bash
# That a run computes the same on every system and processor: the same seed
# and options through the Linux velmora-headless with glibc's FMA variants
# of its math functions (the default on a processor with FMA), with them
# switched off (GLIBC_TUNABLES), and through the Windows velmora-headless.exe
# under Wine. The CSV without its two timing columns and the population
# saved at the end must be identical, byte for byte, in every configuration;
# and a population saved under Wine must go on under Linux (and one saved
# under Linux under Wine) to the rows of an uninterrupted run. Any
# difference ends the script with status 1.
# With a third program, an earlier Linux build, it also counts the
# configurations whose results that build computes differently.
# Writes bench/results/same_everywhere.txt.
# Usage: bash bench/same_everywhere.sh HEADLESS WINDOWS_HEADLESS_EXE [EARLIER_HEADLESS]
#   (scripts/windows.sh builds build-windows/velmora-headless.exe);
#   WINEPREFIX defaults to the one scripts/windows.sh keeps.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || [ $# -eq 3 ] \
    || { echo "usage: bash bench/same_everywhere.sh HEADLESS WINDOWS_HEADLESS_EXE [EARLIER_HEADLESS]" >&2; exit 2; }
linux=$(realpath "$1")
windows=$(realpath "$2")
earlier=""
[ $# -eq 3 ] && earlier=$(realpath "$3")
for program in "$linux" "$windows" $earlier; do
    [ -x "$program" ] || [ -f "$program" ] || { echo "same_everywhere.sh: no program $program" >&2; exit 2; }
done
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-windows/wine}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# glibc 2.33 and later name the processor features without "_Usable".
no_fma="glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4"
results=bench/results
runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT
mkdir -p "$results"

fail() {
    echo "same_everywhere.sh: $*" >&2
    exit 1
}

# An input on which glibc's pow gives another last bit with and without its
# FMA variant: the switch must really change the variant, or the comparison
# says nothing.
probe='import math; print(math.pow(2.718281828459045, float.fromhex("-0x1.0fa568a50507ap+4")).hex())'
with=$(python3 -c "$probe")
without=$(GLIBC_TUNABLES=$no_fma python3 -c "$probe")
[ "$with" != "$without" ] \
    || fail "GLIBC_TUNABLES=$no_fma does not change glibc's pow here ($with): no FMA processor, or another glibc?"
echo "glibc's pow on the probe: $with with FMA, $without without"

# name | options; every configuration saves its population at the end.
configurations=(
    "20/60 roulette t1|--seed 1 --population 20 --items 60 --generation-time 10 --generations 10 --selector roulette --threads 1"
    "20/60 roulette t2|--seed 1 --population 20 --items 60 --generation-time 10 --generations 10 --selector roulette --threads 2"
    "20/60 tournament t1|--seed 2 --population 20 --items 60 --generation-time 10 --generations 10 --selector tournament --threads 1"
    "20/60 tournament t2|--seed 2 --population 20 --items 60 --generation-time 10 --generations 10 --selector tournament --threads 2"
    "100/300 roulette t2|--seed 3 --population 100 --items 300 --generation-time 10 --generations 6 --selector roulette --threads 2"
    "100/300 tournament t1|--seed 4 --population 100 --items 300 --generation-time 10 --generations 6 --selector tournament --threads 1"
    "500/1500 roulette t2|--seed 5 --population 500 --items 1500 --generation-time 10 --generations 3 --selector roulette --threads 2"
    "500/1500 tournament t1|--seed 6 --population 500 --items 1500 --generation-time 10 --generations 3 --selector tournament --threads 1"
    "200 gens roulette t1|--seed 7 --population 12 --items 40 --generation-time 3 --generations 200 --selector roulette --threads 1"
    "200 gens tournament t2|--seed 8 --population 12 --items 40 --generation-time 3 --generations 200 --selector tournament --threads 2"
    "hidden 8, elite 0|--seed 9 --population 30 --items 100 --generation-time 8 --generations 8 --hidden 8 --elite 0 --mutation-rate 0.2 --threads 2"
    "weights 3, crossover 0.5|--seed 10 --population 40 --items 120 --generation-time 6 --generations 8 --weight-range 3 --crossover-rate 0.5 --selector tournament --threads 1"
    "defaults, seed 2^32-1|--seed 4294967295 --generations 5 --threads 2"
    "seed 0, no items|--seed 0 --items 0 --population 15 --generation-time 5 --generations 5 --threads 1"
)

# The CSV's first six columns, without Windows line ends.
rows() {
    tr -d '\r' <"$1" | cut -d, -f1-6
}

# run WHERE NAME OPTIONS...: runs one program; WHERE is linux, nofma,
# windows or earlier. Leaves $runs/NAME.csv and, with --save, the file.
run() {
    local where="$1" name="$2"
    shift 2
    local status=0
    case "$where" in
        linux) "$linux" "$@" >"$runs/$name.csv" 2>"$runs/$name.err" || status=$? ;;
        nofma) GLIBC_TUNABLES=$no_fma "$linux" "$@" >"$runs/$name.csv" 2>"$runs/$name.err" || status=$? ;;
        earlier) "$earlier" "$@" >"$runs/$name.csv" 2>"$runs/$name.err" || status=$? ;;
        windows) timeout 1800 wine "$windows" "$@" >"$runs/$name.csv" 2>"$runs/$name.err" || status=$? ;;
    esac
    [ "$status" -eq 0 ] || fail "$where $name ($*) ended with status $status: $(tail -n 3 "$runs/$name.err")"
}

# The path a program of WHERE takes for a file of this script.
path_for() {
    if [ "$1" = windows ]; then winepath -w "$2"; else echo "$2"; fi
}

# verdict FILE WHERE: WHERE's rows against Linux's.
verdict() {
    [ "$(rows "$runs/$1.$2.csv")" = "$(cat "$runs/$1.linux.rows")" ] && echo same || echo DIFFERENT
}

table="$results/same_everywhere.txt"
{
    echo "Same seed and options on every system: the CSV without its two timing columns and the"
    echo "population saved at the end, Linux with glibc's FMA variants (FMA), without them"
    echo "(GLIBC_TUNABLES=$no_fma), and the Windows build under Wine ($(wine --version))."
    echo "Processor: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1); $(ldd --version | head -n 1)."
    [ -n "$earlier" ] && echo "'earlier' compares with $earlier, the build before the program had its own math."
    echo
    printf '%-26s %6s  %-10s %-10s %-10s %-9s  %s\n' configuration gens "FMA=noFMA" "Wine=FMA" "saves" earlier "last row (generation,best,mean,median,worst,items)"
} >"$table"

mismatches=0
changed=0
for configuration in "${configurations[@]}"; do
    name=${configuration%%|*}
    read -r -a options <<<"${configuration#*|}"
    file=$(echo "$name" | tr -c 'A-Za-z0-9\n' '_')
    for where in linux nofma windows $([ -n "$earlier" ] && echo earlier); do
        run "$where" "$file.$where" "${options[@]}" --save "$(path_for "$where" "$runs/$file.$where.pop")"
    done
    rows "$runs/$file.linux.csv" >"$runs/$file.linux.rows"
    fma=$(verdict "$file" nofma)
    wine_rows=$(verdict "$file" windows)
    saves=same
    cmp -s "$runs/$file.linux.pop" "$runs/$file.nofma.pop" && cmp -s "$runs/$file.linux.pop" "$runs/$file.windows.pop" \
        || saves=DIFFERENT
    before=-
    if [ -n "$earlier" ]; then
        before=same
        { [ "$(verdict "$file" earlier)" = same ] && cmp -s "$runs/$file.linux.pop" "$runs/$file.earlier.pop"; } || before=changed
        [ "$before" = changed ] && changed=$((changed + 1))
    fi
    [ "$fma$wine_rows$saves" = samesamesame ] || mismatches=$((mismatches + 1))
    generations=$(($(wc -l <"$runs/$file.linux.rows") - 1))
    printf '%-26s %6s  %-10s %-10s %-10s %-9s  %s\n' "$name" "$generations" "$fma" "$wine_rows" "$saves" "$before" \
        "$(tail -n 1 "$runs/$file.linux.rows")" | tee -a "$table"
done

# Saved on one system after 4 generations, gone on 4 more on the other,
# against 8 uninterrupted generations on the other.
continuation() {
    local from="$1" to="$2" name="$3"
    shift 3
    run "$from" "$name.first" "$@" --generations 4 --save "$(path_for "$from" "$runs/$name.pop")"
    run "$to" "$name.rest" --load "$(path_for "$to" "$runs/$name.pop")" --generations 4
    run "$to" "$name.whole" "$@" --generations 8
    if [ "$(rows "$runs/$name.rest.csv" | tail -n +2)" = "$(rows "$runs/$name.whole.csv" | tail -n +6)" ]; then
        echo same
    else
        echo DIFFERENT
    fi
}
echo >>"$table"
echo "A population saved after 4 generations on one system, gone on with 4 more on the other," >>"$table"
echo "against 8 uninterrupted generations there (CSV without the timing columns):" >>"$table"
for selector in roulette tournament; do
    options=(--seed 12 --population 30 --items 90 --generation-time 8 --selector "$selector" --threads 2)
    for pair in "windows linux" "linux windows"; do
        read -r from to <<<"$pair"
        verdict=$(continuation "$from" "$to" "$from-$to-$selector" "${options[@]}")
        [ "$verdict" = same ] || mismatches=$((mismatches + 1))
        printf '  saved under %-7s went on under %-7s %-10s %s\n' "$from" "$to" "$selector" "$verdict" | tee -a "$table"
    done
done

{
    echo
    echo "${#configurations[@]} configurations; $mismatches differences between the systems."
    [ -n "$earlier" ] && echo "$changed of ${#configurations[@]} configurations compute other results than the earlier build."
} | tee -a "$table"
[ "$mismatches" -eq 0 ] || fail "the systems computed different runs (see $table)"
