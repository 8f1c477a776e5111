#!/usr/bin/env bash
# Renders the spin boxes' arrow images (at 1x and 2x) in the theme's muted and disabled text
# colours. Needs ImageMagick. The outputs are committed; run this after changing a colour.
set -euo pipefail
cd "$(dirname "$0")/arrows"
draw() { # name colour polygon-at-80x50 width height
  convert -size 80x50 xc:none -fill "$2" -draw "polygon $3" -resize "$4x$5" \
    -define png:exclude-chunks=date,time -strip "PNG32:$1"
}
for scale in 1 2; do
  suffix=$([ "$scale" = 2 ] && echo "@2x" || true)
  w=$((8 * scale)); h=$((5 * scale))
  for state in "normal:#9fb2c7" "disabled:#52657b"; do
    name=${state%%:*}; colour=${state#*:}
    draw "up-$name$suffix.png" "$colour" "0,50 40,0 80,50" "$w" "$h"
    draw "down-$name$suffix.png" "$colour" "0,0 80,0 40,50" "$w" "$h"
  done
done
