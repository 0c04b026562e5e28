#!/usr/bin/env bash
# The version the build gives both programs and the catalogue entry is the
# one debian/changelog releases, so that the package never names another.
set -euo pipefail
binary_dir="$(realpath "$2")"
released=$(sed -n '1s/^velmora (\([^)]*\)).*/\1/p' debian/changelog)
[ -n "$released" ] || { echo "FAIL: no version in the first line of debian/changelog" >&2; exit 1; }
status=0
for program in velmora velmora-headless; do
    shown=$("$binary_dir/$program" --version)
    if [ "$shown" != "$program $released" ]; then
        echo "FAIL: $program --version says '$shown'; debian/changelog releases $released" >&2
        status=1
    fi
done
for metainfo in "$binary_dir"/*.metainfo.xml; do
    grep -q "<release version=\"$released\"" "$metainfo" ||
        { echo "FAIL: $metainfo names no release $released" >&2; status=1; }
done
[ "$status" -eq 0 ] && echo "version $released everywhere"
exit "$status"
