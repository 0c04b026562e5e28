#!/usr/bin/env bash
# The Linux velmora-headless computes the runs every system must compute
# (tests/e2e/lib/same_run.bash), with glibc's FMA variants of its math
# functions and, where the processor has them, without.
set -u
headless="$(realpath "$2")/velmora-headless"
source "$(dirname "$0")/lib/same_run.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

same_run_program() { "$headless" "$@"; }
same_run_path() { echo "$1"; }

check_same_runs "$work" "Linux" || exit 1
export GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4
check_same_runs "$work" "Linux without FMA variants" || exit 1
echo "same runs passed"
