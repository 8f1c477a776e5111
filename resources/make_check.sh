#!/usr/bin/env bash
# Renders the tick of a ticked check box (at 1x and 2x) in the colour of text on the theme's
# accent, the ground a ticked box has. Needs ImageMagick. The outputs are committed; run this
# after changing a colour.
set -euo pipefail
cd "$(dirname "$0")/check"
for scale in 1 2; do
  suffix=$([ "$scale" = 2 ] && echo "@2x" || true)
  size=$((12 * scale))
  convert -size 120x120 xc:none -fill none -stroke "#061022" -strokewidth 16 \
    -draw "stroke-linecap round stroke-linejoin round polyline 24,62 50,88 96,34" \
    -resize "${size}x${size}" -define png:exclude-chunks=date,time -strip "PNG32:check$suffix.png"
done
