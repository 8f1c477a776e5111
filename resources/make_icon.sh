#!/usr/bin/env bash
# Renders corvane.svg, the program's icon drawing, into corvane.ico and the PNG files a desktop
# icon theme wants, in the sizes listed in icon_sizes. Needs ImageMagick, librsvg and Python 3 (Debian
# packages imagemagick, librsvg2-bin and python3). The outputs are committed; run this after
# editing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
pngs=()
while read -r size; do
  rsvg-convert -w "$size" -h "$size" corvane.svg -o "png/corvane-$size.png"
  pngs+=("png/corvane-$size.png")
done <icon_sizes
./write_ico.py corvane.ico "${pngs[@]}"
