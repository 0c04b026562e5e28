#!/usr/bin/env bash
# Builds the Windows programs on this Debian machine, tests them under Wine
# and packs dist/velmora-windows.zip.
#
# The engine (Irrlicht.dll), the static libpng and libjpeg it reads images
# with (libpng also checks the images for the programs), Expat and GoogleTest
# are built for mingw-w64 from Debian's own source packages, once: they are
# kept under $XDG_CACHE_HOME/velmora-windows, keyed on the source versions
# and on the recipe that built them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh windows

cache="${XDG_CACHE_HOME:-$HOME/.cache}/velmora-windows"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triplet=x86_64-w64-mingw32
build="$root/build-windows"
jobs=2
export WINEPREFIX="$cache/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$cache"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "windows.sh: $*" >&2
    exit 1
}

# Long builds yield to whatever else the machine is doing.
quietly() {
    nice -n 15 "$@"
}

# The versions of a source package that APT knows, newest first.
source_versions() {
    apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -u -r -V
}

# Unpacks a source package with Debian's patches into $2; the newest version
# that downloads wins (a security update's files may not be there yet).
unpack_source() {
    local name="$1" into="$2" version download="$scratch/download-$1"
    for version in $(source_versions "$name"); do
        rm -rf "$download"
        mkdir -p "$download"
        if (cd "$download" && apt-get source --download-only -qq "$name=$version" >/dev/null 2>&1); then
            dpkg-source -x "$download"/*.dsc "$into" >/dev/null 2>&1 || fail "cannot unpack the source of $name $version"
            echo "$name $version"
            return 0
        fi
    done
    fail "cannot download the source package $name"
}

# Sets the variable $1 to the cache folder of a part built from the source
# package $2 by the function $3, and builds it there unless it is there
# already. The folder's name holds the newest source version and a hash of
# everything that shapes the part: the source versions, the compiler, the
# toolchain file, the function and the further arguments (the parts it is
# built on). A build that fails or is cut short leaves nothing behind.
cached() {
    local variable="$1" package="$2" recipe="$3"
    shift 3
    local newest key folder
    newest=$(source_versions "$package" | head -n 1)
    [ -n "$newest" ] || fail "APT knows no source package $package"
    key=$( { source_versions "$package"; "$triplet-g++-posix" --version | head -n 1
             cat "$toolchain"; declare -f "$recipe"; printf '%s\n' "$@"; } | sha256sum | cut -c1-12)
    folder="$cache/$package-${newest//:/_}-$key"
    printf -v "$variable" '%s' "$folder"
    if [ -e "$folder/.complete" ]; then
        echo "cached: $(basename "$folder")"
        return 0
    fi
    rm -rf "$folder" "$folder.partial"
    mkdir -p "$folder.partial"
    local started=$SECONDS status
    # A subshell that is not tested with || or if keeps stopping at the first
    # failing command.
    set +e
    (set -e; "$recipe" "$folder.partial") >"$scratch/$recipe.log" 2>&1
    status=$?
    set -e
    [ "$status" -eq 0 ] || { tail -n 30 "$scratch/$recipe.log" >&2; fail "building $(basename "$folder") failed"; }
    touch "$folder.partial/.complete"
    mv "$folder.partial" "$folder"
    echo "built: $(basename "$folder") in $((SECONDS - started)) s"
    # Older builds of the same part are not needed again.
    local old
    for old in "$cache/$package"-*; do
        [ "$old" = "$folder" ] || rm -rf "$old"
    done
}

configure_for_windows() {
    local source="$1" prefix="$2"
    shift 2
    quietly cmake -S "$source" -B "$scratch/build-$(basename "$prefix")" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

install_for_windows() {
    quietly cmake --build "$scratch/build-$(basename "$1")" -j"$jobs"
    cmake --install "$scratch/build-$(basename "$1")"
}

cmake_for_windows() {
    configure_for_windows "$@"
    install_for_windows "$2"
}

# libjpeg-turbo without its SIMD code, which would need nasm.
build_libjpeg() {
    unpack_source libjpeg-turbo "$scratch/libjpeg-turbo"
    cmake_for_windows "$scratch/libjpeg-turbo" "$1" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
}

build_libpng() {
    unpack_source libpng1.6 "$scratch/libpng"
    cmake_for_windows "$scratch/libpng" "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include"
}

# Expat, which checks the XML media files, linked in as a static library.
build_expat() {
    unpack_source expat "$scratch/expat"
    configure_for_windows "$scratch/expat/expat" "$1" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
        -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
    # Debian builds Expat with its configure script, which defines XML_DTD as
    # 1, and its patches test for that value; CMake defines it empty.
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$scratch/build-$(basename "$1")/expat_config.h"
    grep -qx '#define XML_DTD 1' "$scratch/build-$(basename "$1")/expat_config.h"
    install_for_windows "$1"
}

build_googletest() {
    unpack_source googletest "$scratch/googletest"
    cmake_for_windows "$scratch/googletest" "$1" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON
}

# The engine's own Makefile target for a Windows DLL. Debian's source has no
# bundled zlib, libpng, libjpeg or bzip2, so the engine takes the libraries
# built above and goes without bzip2 and LZMA archives. LDFLAGS is given
# whole because the Makefile's own links a Direct3D helper that mingw lacks;
# -static puts the C++ and thread runtimes and the image libraries inside.
build_irrlicht() {
    local prefix="$1" source="$scratch/irrlicht"
    unpack_source irrlicht "$source"
    CPPFLAGS="-I$libpng/include -I$libjpeg/include -DNO_IRR_USE_NON_SYSTEM_JPEG_LIB_ \
-DNO_IRR_USE_NON_SYSTEM_LIB_PNG_ -DNO_IRR_USE_NON_SYSTEM_ZLIB_ -DNO_IRR_COMPILE_WITH_BZIP2_ -DNO_IRR_COMPILE_WITH_LZMA_" \
        quietly make -C "$source/source/Irrlicht" -j"$jobs" sharedlib_win32 NDEBUG=1 \
        CC="$triplet-gcc-posix" CXX="$triplet-g++-posix" \
        LDFLAGS="-static -L$libpng/lib -L$libjpeg/lib -lpng16 -ljpeg -lz -lopengl32 -lgdi32 -lwinmm -Wl,--add-stdcall-alias"
    mkdir -p "$prefix/include/irrlicht" "$prefix/lib" "$prefix/bin"
    cp "$source"/include/*.h "$prefix/include/irrlicht/"
    cp "$source/lib/Win32-gcc/libIrrlicht.a" "$prefix/lib/libIrrlicht.dll.a"
    "$triplet-strip" --strip-unneeded -o "$prefix/bin/Irrlicht.dll" "$source/bin/Win32-gcc/Irrlicht.dll"
    cp "$source/readme.txt" "$prefix/bin/Irrlicht-readme.txt"
}

echo "== engine and libraries for Windows (cache: $cache) =="
cached libjpeg libjpeg-turbo build_libjpeg
cached libpng libpng1.6 build_libpng "$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)"
cached irrlicht irrlicht build_irrlicht "$libjpeg" "$libpng"
cached expat expat build_expat
cached googletest googletest build_googletest

echo "== Wine =="
if [ ! -e "$WINEPREFIX/system.reg" ]; then
    timeout 300 wineboot --init >/dev/null 2>&1 || fail "cannot create the Wine prefix $WINEPREFIX"
fi
wine --version

echo "== velmora.exe, velmora-headless.exe and the tests =="
# Found paths are kept in CMake's cache, but the parts' folders change with
# their versions: each run configures afresh.
quietly cmake --fresh -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$irrlicht;$expat;$libpng;$googletest" -DVELMORA_BUILD_TOOLS=OFF \
    -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include" >/dev/null
quietly cmake --build "$build" -j"$jobs"

echo "== the zip =="
package="$scratch/velmora"
mkdir -p "$package" dist
for program in velmora velmora-headless; do
    "$triplet-strip" -o "$package/$program.exe" "$build/$program.exe"
done
cp "$irrlicht/bin/Irrlicht.dll" "$package/"
cp -r media "$package/"
# The build has written the version into the README.
sed 's/$/\r/' "$build/README.txt" >"$package/README.txt"
rm -f dist/velmora-windows.zip
(cd "$scratch" && zip -q -r -X "$root/dist/velmora-windows.zip" velmora)
unzip -l dist/velmora-windows.zip | tail -n 1

echo "== tests under Wine =="
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" --timeout 600 || status=$?
# The unpacked zip on its own: from another folder, the headless program
# finds the media beside it.
mkdir "$scratch/unzipped" "$scratch/elsewhere"
unzip -q dist/velmora-windows.zip -d "$scratch/unzipped"
if (cd "$scratch/elsewhere" && timeout 120 wine "$scratch/unzipped/velmora/velmora-headless.exe" \
        --seed 1 --generations 1 >"$scratch/zip.csv" 2>"$scratch/zip.err") \
        && [ "$(wc -l <"$scratch/zip.csv")" -eq 2 ]; then
    echo "the unpacked zip runs on its own"
else
    echo "the unpacked zip does not run on its own: $(cat "$scratch/zip.err")" >&2
    status=1
fi
timeout 60 wineserver -w || true
[ "$status" -eq 0 ] || fail "Windows tests failed"
echo "dist/velmora-windows.zip is ready"
