#!/usr/bin/env bash
# Builds the Debian package dist/velmora_VERSION_ARCH.deb with Debian's own
# tools (dpkg-buildpackage, debhelper) from the files of this checkout,
# committed or not, and checks it as the distribution does: lintian without
# errors, the menu entry with desktop-file-validate, the catalogue entry with
# appstreamcli, and one version everywhere.
# Usage: scripts/package.sh   (DEB_BUILD_OPTIONS adds to the build's options)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package

fail() {
    echo "package.sh: $*" >&2
    exit 1
}

# dpkg-buildpackage writes its results beside the source folder, so the
# source is copied into a folder of its own, which the next run replaces.
stage=build-package
rm -rf "$stage"
mkdir -p "$stage/velmora" dist
git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$stage/velmora"

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb="velmora_${version}_${arch}.deb"
# The tests run in the project's own test script; the debug symbols are not shipped.
export DEB_BUILD_OPTIONS="nocheck noddebs parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}"
if command -v ccache >/dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
echo "== dpkg-buildpackage ($deb; log: $stage/build.log) =="
if ! (cd "$stage/velmora" && nice -n 10 dpkg-buildpackage -us -uc -b) >"$stage/build.log" 2>&1; then
    tail -n 40 "$stage/build.log" >&2
    fail "the package build failed; the whole log is $stage/build.log"
fi
[ -e "$stage/$deb" ] || fail "dpkg-buildpackage made no $deb"

echo "== lintian =="
# Errors fail the build; warnings are shown (docs/building.md lists those that stay).
lintian --fail-on error --tag-display-limit 0 "$stage"/velmora_"${version}"_"${arch}".changes ||
    fail "lintian found errors in $deb"

echo "== contents =="
contents="$stage/contents"
dpkg-deb -x "$stage/$deb" "$contents"
for file in usr/games/velmora usr/games/velmora-headless usr/share/velmora/media/gui.xml \
        usr/share/man/man6/velmora.6.gz usr/share/man/man6/velmora-headless.6.gz \
        usr/share/icons/hicolor/scalable/apps/velmora.svg usr/share/icons/hicolor/48x48/apps/velmora.png; do
    [ -e "$contents/$file" ] || fail "$deb lacks /$file"
done
desktop=("$contents"/usr/share/applications/*.desktop)
metainfo=("$contents"/usr/share/metainfo/*.metainfo.xml)
[ -e "${desktop[0]}" ] || fail "$deb has no desktop entry"
[ -e "${metainfo[0]}" ] || fail "$deb has no AppStream metainfo"
desktop-file-validate "${desktop[@]}" || fail "the desktop entry is invalid"
appstreamcli validate --no-net "${metainfo[@]}" || fail "the AppStream metainfo is invalid"

# The one version of the build, in every place that shows it.
for program in velmora velmora-headless; do
    shown=$("$contents/usr/games/$program" --version)
    [ "$shown" = "$program $version" ] || fail "$program --version says '$shown', the package is $version"
done
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "the metainfo does not name release $version"

mv "$stage/$deb" dist/
echo "dist/$deb is ready ($(du -k "dist/$deb" | cut -f1) KiB)"
