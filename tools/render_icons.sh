#!/usr/bin/env bash
# Renders the app's icon, tools/art/app_icon.svg, in the sizes of the
# desktop's hicolor icon theme into packaging/icons/hicolor/ (installed into
# share/icons/hicolor/). The PNG files are committed, so building needs no
# SVG tools. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="$root/tools/art/app_icon.svg"
out="$root/packaging/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
  dir="$out/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert -w "$size" -h "$size" -o "$dir/mirabelt.png" "$svg"
done
echo "icons: $(find "$out" -name '*.png' | wc -l) sizes in $out"
