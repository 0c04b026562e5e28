#!/usr/bin/env bash
# Builds Velmora and starts it. The build has a folder of its own, without
# the tests, so that it and scripts/test.sh's build/ never reconfigure each
# other.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build-run -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_TOOLS=OFF >/dev/null
cmake --build build-run --target velmora -j"$(nproc)"
exec ./build-run/velmora "$@"
