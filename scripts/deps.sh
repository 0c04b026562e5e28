#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only when some are missing.
# Usage: scripts/deps.sh build|test|bench|sweep
set -euo pipefail

build_packages=(cmake g++ make libirrlicht-dev libx11-dev libgl-dev libexpat1-dev)
# The sweep's own test runs GNU parallel, the summary and its plot.
test_packages=(libgtest-dev xvfb xauth xdotool imagemagick x11-utils libfreetype-dev fonts-dejavu-core
               parallel python3 gnuplot-nox)
# The benchmark also builds an earlier commit in a worktree and drives the window under Xvfb.
bench_packages=(valgrind python3 gnuplot-nox git time xvfb xauth xdotool x11-utils)
sweep_packages=(parallel python3 gnuplot-nox)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test)  wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${build_packages[@]}" "${bench_packages[@]}") ;;
  sweep) wanted=("${build_packages[@]}" "${sweep_packages[@]}") ;;
  *) echo "usage: $0 build|test|bench|sweep" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) and neither root nor sudo to install them." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
