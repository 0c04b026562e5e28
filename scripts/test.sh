#!/usr/bin/env bash
# Builds Velmora and runs every test: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the tests of the
# world, the shell and the headless program, which step the world on several
# threads, and the window's frame loop in fast mode, under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/format.sh --check
jobs="$(nproc)"

# Each build states every option it is tested with: a folder keeps what an
# earlier configure left in its cache (another script's tests off, say). A
# warning in the program's code or the tests fails every build.
run_suite() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_TOOLS=ON -DVELMORA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs"
}

echo "== normal build =="
run_suite build -DVELMORA_SANITIZE=OFF -DVELMORA_THREAD_SANITIZE=OFF
echo "== sanitizer build =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
run_suite build-sanitize -DVELMORA_SANITIZE=ON -DVELMORA_THREAD_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Debug
echo "== thread sanitizer build: world, shell and headless tests =="
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cmake -S . -B build-tsan -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_TOOLS=OFF -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=OFF \
  -DVELMORA_THREAD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-tsan --target velmora velmora_world_tests velmora_shell_tests velmora_headless_tests -j"$jobs"
for program in velmora_world_tests velmora_shell_tests velmora_headless_tests; do
  build-tsan/tests/"$program" --gtest_brief=1
done
# The real window's frame loop in fast mode, beside its stepping thread.
bash tests/tsan/fast_mode.sh build-tsan/velmora
