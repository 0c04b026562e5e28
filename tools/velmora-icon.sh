#!/usr/bin/env bash
# Draws the program's icon: writes packaging/icons/velmora.svg, renders it to
# the PNG sizes of the hicolor icon theme (packaging/icons/SIZExSIZE) and packs
# the Windows icon (packaging/windows/velmora.ico). Its output is committed;
# run it again after changing the drawing.
# Usage: tools/velmora-icon.sh [--check]   (needs rsvg-convert and ImageMagick)
# --check draws into a scratch folder and fails unless the committed files
# are what the script draws.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --check ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir "$scratch/tools"
    cp tools/velmora-icon.sh "$scratch/tools/"
    bash "$scratch/tools/velmora-icon.sh" >/dev/null
    diff -r -q packaging/icons "$scratch/packaging/icons" &&
        cmp packaging/windows/velmora.ico "$scratch/packaging/windows/velmora.ico" ||
        { echo "velmora-icon.sh: the committed icons differ from the drawing; run tools/velmora-icon.sh" >&2; exit 1; }
    echo "the committed icons match the drawing"
    exit 0
fi
icons=packaging/icons
sizes=(16 22 24 32 48 64 128 256)
windows_sizes=(16 24 32 48 64 256)
for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "velmora-icon.sh: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2; exit 1; }
done

# A car seen from above on the arena's floor, its two sensor lines in a V
# ahead, one reaching an item: what every car of the program does.
mkdir -p "$icons" packaging/windows
cat >"$icons/velmora.svg" <<'SVG'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Velmora</title>
  <defs>
    <linearGradient id="floor" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2b4f7a"/>
      <stop offset="1" stop-color="#14263d"/>
    </linearGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="url(#floor)"/>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="none" stroke="#8fb3d9" stroke-width="8"/>
  <g stroke="#9fe0ff" stroke-width="10" stroke-linecap="round">
    <line x1="128" y1="150" x2="62" y2="52"/>
    <line x1="128" y1="150" x2="194" y2="52"/>
  </g>
  <circle cx="194" cy="52" r="22" fill="#ffd23f" stroke="#7a5a00" stroke-width="5"/>
  <g transform="translate(128 178)">
    <rect x="-34" y="-50" width="68" height="100" rx="20" fill="#e8412c" stroke="#5c140b" stroke-width="6"/>
    <rect x="-22" y="-28" width="44" height="26" rx="6" fill="#1d2b38"/>
    <rect x="-44" y="-38" width="12" height="26" rx="4" fill="#101010"/>
    <rect x="32" y="-38" width="12" height="26" rx="4" fill="#101010"/>
    <rect x="-44" y="16" width="12" height="26" rx="4" fill="#101010"/>
    <rect x="32" y="16" width="12" height="26" rx="4" fill="#101010"/>
  </g>
</svg>
SVG

for size in "${sizes[@]}"; do
    mkdir -p "$icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" -o "$icons/${size}x${size}/velmora.png" "$icons/velmora.svg"
done
windows_pngs=()
for size in "${windows_sizes[@]}"; do
    windows_pngs+=("$icons/${size}x${size}/velmora.png")
done
convert "${windows_pngs[@]}" packaging/windows/velmora.ico
echo "wrote $icons/velmora.svg, ${#sizes[@]} PNGs and packaging/windows/velmora.ico"
