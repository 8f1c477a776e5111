#!/usr/bin/env bash
# Renders corvane.svg, the program's icon drawing, into corvane.ico (16 to 256 pixels) and
# the PNG sizes a desktop icon theme wants. Needs ImageMagick, librsvg and Python 3 (Debian
# packages imagemagick, librsvg2-bin and python3). The outputs are committed; run this after
# editing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p png
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" corvane.svg -o "png/corvane-$size.png"
done
./write_ico.py corvane.ico png/corvane-16.png png/corvane-24.png png/corvane-32.png \
  png/corvane-48.png png/corvane-64.png png/corvane-128.png png/corvane-256.png
