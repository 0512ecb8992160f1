#!/bin/sh
# Draws the folder of the image-cache stress run: 200 pictures of mixed sizes (200 x 150 up to
# 960 x 720) and formats (mostly JPEG; PNG, BMP, GIF, TIFF), two of them damaged so that failed
# decodes travel through the cache too. One ImageMagick process draws them all.
# Usage: make_stress_pictures.sh <folder>
set -eu
out=$1
[ -f "$out/.complete" ] && exit 0
mkdir -p "$out"
set --
i=0
while [ $i -lt 200 ]; do
  n=$(printf '%03d' $i)
  w=$((200 + (i * 97) % 761))
  h=$((150 + (i * 53) % 571))
  case $((i % 10)) in
    7) ext=png ;;
    8) ext=bmp w=$((w / 2)) h=$((h / 2)) ;;
    9) if [ $((i % 20)) -eq 9 ]; then ext=gif; else ext=tif; fi ;;
    *) ext=jpg ;;
  esac
  a=$(printf '#%02x%02x%02x' $(((i * 37) % 256)) $(((i * 71) % 256)) $(((i * 113) % 256)))
  b=$(printf '#%02x%02x%02x' $(((i * 151) % 256)) $(((i * 29) % 256)) $(((i * 83) % 256)))
  set -- "$@" "(" -size "${w}x${h}" "gradient:$a-$b" -write "$out/picture $n.$ext" +delete ")"
  i=$((i + 1))
done
convert -quality 85 -compress lzw "$@" -size 1x1 xc:black null:
# Damaged: a JPEG cut short, and text under a picture's name.
head -c 300 "$out/picture 000.jpg" >"$out/picture 050.jpg"
echo "not a picture" >"$out/picture 120.jpg"
touch "$out/.complete"
