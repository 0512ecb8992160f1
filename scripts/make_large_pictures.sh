#!/bin/sh
# Twelve 24-megapixel JPEGs (6000×4000) for the tests of holding a key over large pictures: one
# gradient drawn with ImageMagick, copied under twelve names (the cache tells pictures apart by
# path, so each is decoded on its own). Made once per build folder.
# Usage: make_large_pictures.sh <folder>
set -eu
out=$1
[ -f "$out/.complete" ] && exit 0
mkdir -p "$out"
convert -size 6000x4000 gradient:'#304870-#e0b880' -quality 85 "$out/L01.jpg"
for i in $(seq 2 12); do
  cp "$out/L01.jpg" "$out/L$(printf %02d "$i").jpg"
done
touch "$out/.complete"
