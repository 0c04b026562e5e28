#!/usr/bin/env bash
# Each program's manual page lists exactly the options its --help lists, so
# an option cannot be added to or dropped from one and not the other.
set -euo pipefail
binary_dir="$(realpath "$2")"
status=0

# An option of --help starts its line after two spaces; one of a manual is
# an item's bold term, *--name*.
help_options() {
    "$1" --help | sed -n 's/^  \(--[a-z0-9-]*\).*/\1/p' | sort -u
}
manual_options() {
    sed -n 's/^\*\(--[a-z0-9-]*\)\*.*/\1/p' "$1" | sort -u
}

for program in velmora velmora-headless; do
    manual="docs/man/$program.6.scd"
    help=$(help_options "$binary_dir/$program")
    listed=$(manual_options "$manual")
    [ -n "$help" ] || { echo "FAIL: $program --help lists no options" >&2; status=1; continue; }
    missing=$(comm -23 <(echo "$help") <(echo "$listed"))
    stale=$(comm -13 <(echo "$help") <(echo "$listed"))
    if [ -n "$missing" ]; then
        echo "FAIL: $manual lacks what $program --help lists:" $missing >&2
        status=1
    fi
    if [ -n "$stale" ]; then
        echo "FAIL: $manual lists what $program --help does not:" $stale >&2
        status=1
    fi
    [ -z "$missing$stale" ] && echo "$program: $(echo "$help" | wc -l) options in both --help and $manual"
done
# Every key velmora --help lists (from the window's key table) is a bold term
# of its manual too, and so is every mouse action it lists.
keys=$("$binary_dir/velmora" --help | sed -n '/^Keys/,/^$/s/^  \([^ ]*\) .*/\1/p')
[ -n "$keys" ] || { echo "FAIL: velmora --help lists no keys" >&2; status=1; }
for key in $keys; do
    grep -qF "*$key*" docs/man/velmora.6.scd || { echo "FAIL: docs/man/velmora.6.scd lacks the key $key" >&2; status=1; }
done
[ -n "$keys" ] && echo "velmora: $(echo "$keys" | wc -l) keys in both --help and docs/man/velmora.6.scd"
# And what the mouse does over the arena.
mouse=$("$binary_dir/velmora" --help | sed -n '/^Mouse/,/^$/s/^  \([^ ]*\) .*/\1/p')
[ -n "$mouse" ] || { echo "FAIL: velmora --help says nothing of the mouse" >&2; status=1; }
for action in $mouse; do
    grep -qF "*$action*" docs/man/velmora.6.scd || { echo "FAIL: docs/man/velmora.6.scd lacks the mouse's $action" >&2; status=1; }
done
exit "$status"
