#!/usr/bin/env bash
# Renders the program icon, an SVG, to the PNG sizes of the hicolor theme. The PNGs are
# committed; run this again after changing the SVG. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../desktop/icons"
id=org.inscribedangle.InscribedAngle

for size in 16 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "${size}x${size}/$id.png"
done
