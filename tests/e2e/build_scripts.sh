#!/usr/bin/env bash
# The build and test scripts: scripts/run.sh and then scripts/test.sh, run
# with stand-ins for cmake and ctest that note their calls, leave test.sh
# testing builds configured by itself with the tests on and warnings failing
# the build, whatever run.sh configured before; every ctest call of the scripts fails on finding no
# test; the CMake minimum covers the command-line options the scripts use;
# and the two sanitizer options together are refused at configure time with
# one line.
set -euo pipefail
source_dir="$PWD"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# run.sh, then test.sh, in a copy of the scripts whose dependency step
# installs nothing and whose format check checks nothing. The programs they start do not exist there, so their
# statuses say nothing; their calls do.
root="$scratch/root"
mkdir -p "$root/scripts" "$scratch/bin"
cp scripts/run.sh scripts/test.sh "$root/scripts/"
printf '#!/bin/sh\n' >"$root/scripts/deps.sh"
printf '#!/bin/sh\n' >"$root/scripts/format.sh"
for tool in cmake ctest; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$scratch/calls" >"$scratch/bin/$tool"
    chmod +x "$scratch/bin/$tool"
done
PATH="$scratch/bin:$PATH" bash "$root/scripts/run.sh" >/dev/null 2>&1 || true
echo "test.sh starts" >>"$scratch/calls"
PATH="$scratch/bin:$PATH" bash "$root/scripts/test.sh" >/dev/null 2>&1 || true
sed -n '/^test.sh starts$/,$p' "$scratch/calls" >"$scratch/test-calls"
configured=$(sed -n 's/^cmake .*-B \([^ ]*\).*/\1/p' "$scratch/test-calls")
tested=$(sed -n 's/^ctest .*--test-dir \([^ ]*\).*/\1/p' "$scratch/test-calls")
[ -n "$tested" ] || fail "test.sh ran no ctest: $(cat "$scratch/calls")"
for dir in $tested; do
    grep -qx "$dir" <<<"$configured" || fail "test.sh tests $dir without configuring it: $(cat "$scratch/test-calls")"
done
while IFS= read -r call; do
    [[ " $call " == *" -DVELMORA_BUILD_TESTS=ON "* ]] || fail "test.sh configures a build without the tests on: $call"
    [[ " $call " == *" -DVELMORA_WERROR=ON "* ]] || fail "test.sh configures a build that lets warnings pass: $call"
done < <(grep -E '^cmake .*-B ' "$scratch/test-calls")

# Every ctest call of the scripts, CI and the package build.
while IFS= read -r call; do
    [[ "$call" == *"--no-tests=error"* ]] || fail "a ctest call passes when it finds no test: $call"
done < <(grep -rnE '(^|[^-[:alnum:]_])ctest( |$)' scripts .ci debian bench | grep -v ':[0-9]*:[[:space:]]*#')

# The newest command-line option the scripts use, against the CMake minimum
# and the package's build dependency.
needed=3.0
for feature in "cmake --fresh|3.24" "--test-dir|3.20" "--no-tests=|3.17"; do
    if grep -rqF -- "${feature%|*}" scripts .ci bench; then
        needed=$(printf '%s\n%s\n' "$needed" "${feature#*|}" | sort -V | tail -n 1)
    fi
done
minimum=$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(printf '%s\n%s\n' "$needed" "$minimum" | sort -V | head -n 1)" = "$needed" ] \
    || fail "the scripts need CMake $needed, CMakeLists.txt asks for $minimum"
depended=$(sed -n 's/.*cmake (>= \([0-9.]*\)).*/\1/p' debian/control)
[ "$depended" = "$minimum" ] || fail "debian/control builds with cmake >= $depended, CMakeLists.txt needs $minimum"

# Both sanitizers at once: refused before anything is built.
if cmake -S "$source_dir" -B "$scratch/both" -DVELMORA_SANITIZE=ON -DVELMORA_THREAD_SANITIZE=ON \
        >"$scratch/both.out" 2>&1; then
    fail "configuring with both sanitizers succeeded"
elif ! grep -qx "  Choose one of VELMORA_SANITIZE and VELMORA_THREAD_SANITIZE, not both" \
        "$scratch/both.out"; then
    fail "configuring with both sanitizers did not say why in one line: $(cat "$scratch/both.out")"
fi

# A build by hand after only the run's set-up: GoogleTest and FreeType
# missing leave out the tests and the media tool, one line each.
cmake -S "$source_dir" -B "$scratch/by-hand" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON >"$scratch/by-hand.out" 2>&1 \
    || fail "configuring without GoogleTest and FreeType failed: $(cat "$scratch/by-hand.out")"
for left_out in "GoogleTest not found: the tests are left out" "FreeType not found: velmora-media is left out"; do
    [ "$(grep -c "^-- $left_out (install " "$scratch/by-hand.out")" -eq 1 ] \
        || fail "configuring without them did not say once: $left_out"
done

[ "$status" -eq 0 ] && echo "build scripts test passed"
exit "$status"
