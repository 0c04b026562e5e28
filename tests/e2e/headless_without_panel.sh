#!/usr/bin/env bash
# The batch program carries none of the window's panel: no control panel,
# overlays, log or Load list is linked into it.
set -euo pipefail
binary_dir="$(realpath "$2")"
headless="$binary_dir/velmora-headless"
command -v nm >/dev/null || { echo "FAIL: nm is missing (binutils)" >&2; exit 1; }
panel_symbols=$(nm -C "$headless" | grep -E 'modules::(GUI|Dashboard|PanelCanvas|HelpOverlay|LoadDialog|WindowPanel|ScreenLog|PanelLayout|ParameterForm)\b' || true)
if [ -n "$panel_symbols" ]; then
    echo "FAIL: velmora-headless holds the panel's code:" >&2
    echo "$panel_symbols" | head -n 20 >&2
    exit 1
fi
echo "velmora-headless links no panel code"
