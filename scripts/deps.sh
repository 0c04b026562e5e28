#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only when some are missing.
# Usage: scripts/deps.sh build|test|bench|sweep|windows|package
set -euo pipefail

build_packages=(cmake g++ make libirrlicht-dev libx11-dev libgl-dev libexpat1-dev libpng-dev scdoc)
# The sweep's own test runs GNU parallel, the summary and its plot.
test_packages=(libgtest-dev xvfb xauth xdotool imagemagick x11-utils libfreetype-dev fonts-dejavu-core
               parallel python3 python3-xlib gnuplot-nox librsvg2-bin clang-format)
# The benchmark also builds an earlier commit in a worktree and drives the window under Xvfb.
bench_packages=(valgrind python3 gnuplot-nox git time xvfb xauth xdotool x11-utils)
sweep_packages=(parallel python3 gnuplot-nox)
# The Windows build: the posix-thread mingw-w64 compiler (the other variant
# has no std::thread), zlib for it, the tools that unpack source packages,
# Wine (with Mesa for its OpenGL) and the window test's tools.
windows_packages=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
  dpkg-dev xz-utils zip unzip wine wine64 libgl1-mesa-dri xvfb xauth xdotool imagemagick x11-utils)
# The Debian package's build and checks, and its installed test under Xvfb.
package_packages=(dpkg-dev debhelper lintian desktop-file-utils appstream man-db xvfb xauth xdotool x11-utils)

purpose="${1:-build}"
case "$purpose" in
  build)   wanted=("${build_packages[@]}") ;;
  test)    wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  bench)   wanted=("${build_packages[@]}" "${bench_packages[@]}") ;;
  sweep)   wanted=("${build_packages[@]}" "${sweep_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  package) wanted=("${build_packages[@]}" "${package_packages[@]}") ;;
  *) echo "usage: $0 build|test|bench|sweep|windows|package" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done

# The Windows build compiles the engine and its libraries from Debian's
# source packages, which need deb-src entries beside the Debian ones.
source_list=/etc/apt/sources.list.d/velmora-deb-src.sources
add_sources=false
if [ "$purpose" = windows ] && ! apt-cache showsrc irrlicht 2>/dev/null | grep -q '^Package: irrlicht$'; then
  add_sources=true
fi

[ ${#missing[@]} -eq 0 ] && ! $add_sources && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) or source entries, and neither root nor sudo to install them." >&2
  exit 1
fi
if $add_sources; then
  echo "Adding Debian source entries: $source_list"
  {
    # Every Debian "deb" stanza of the machine's own lists, as "deb-src".
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -e "$file" ] && [ "$file" != "$source_list" ] || continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /(^|\n)URIs:[^\n]*debian/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$file" ] || continue
      awk '$1 == "deb" && /debian/ {
             uri = 2; if ($2 ~ /^\[/) { while ($uri !~ /\]$/) uri++; uri++ }
             printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $uri, $(uri + 1)
             for (i = uri + 2; i <= NF; i++) printf " %s", $i
             printf "\n\n" }' "$file"
    done
  } | "${as_root[@]}" tee "$source_list" >/dev/null
fi
"${as_root[@]}" apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
