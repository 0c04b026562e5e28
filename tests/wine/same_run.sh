#!/usr/bin/env bash
# The Windows velmora-headless computes under Wine the runs every system
# must compute (tests/e2e/lib/same_run.bash), byte for byte as Linux does:
# its populations go on on Linux, and Linux's on Windows.
set -u
headless="$(dirname "$(realpath "$1")")/velmora-headless.exe"
export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
source "$(dirname "$0")/../e2e/lib/same_run.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

same_run_program() { timeout 300 wine "$headless" "$@"; }
same_run_path() { winepath -w "$(realpath "$1")"; }

check_same_runs "$work" "Windows" || exit 1
echo "same runs passed"
