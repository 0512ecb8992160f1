#!/bin/sh
# Draws the bundled sample pictures (the folder the viewer opens when started with no path):
# landscape and portrait photos-to-be, a transparent PNG, an animated GIF, a three-page TIFF, a BMP,
# one with an EXIF orientation, and Korean names, so that natural order and flipping can be tried.
# Usage: make_samples.sh <folder>
set -eu
out=$1
[ -f "$out/.complete" ] && exit 0
mkdir -p "$out"
font=/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
label() {  # label <file> <text> <size> <colour-a> <colour-b> [extra convert args before the output]
  f=$1 t=$2 size=$3 a=$4 b=$5
  shift 5
  convert -size "$size" "gradient:$a-$b" -font "$font" -pointsize 64 -fill white -gravity center \
          -annotate +0+0 "$t" "$@" "$out/$f"
}
label "사진 1.jpg" "사진 1" 1600x1000 '#1d3b72' '#58a6c9' -quality 90
label "사진 2.jpg" "사진 2" 1600x1000 '#6b2d5c' '#f0a35e' -quality 90
label "사진 10.jpg" "사진 10" 1000x1500 '#20512f' '#b5d99c' -quality 90
label "landscape.png" "PNG" 1200x800 '#3a3a3a' '#c0c0c0'
convert -size 800x800 xc:none -fill '#e0603080' -draw 'circle 400,400 400,60' \
        -fill '#2060e0c0' -draw 'roundrectangle 150,150 650,650 60,60' "$out/transparent.png"
convert -size 640x480 xc:'#f4f0e6' -fill '#c83232' -draw 'rectangle 40,40 600,440' "$out/bitmap.bmp"
label "turned.jpg" "EXIF 6" 1200x800 '#403080' '#90c0f0' -quality 90
exiftool -q -overwrite_original -Orientation=6 -n "$out/turned.jpg"
for i in 1 2 3; do
  label "page$i.tif" "쪽 $i" 900x1200 '#303030' "#$((i * 3))0a0c0"
done
convert "$out/page1.tif" "$out/page2.tif" "$out/page3.tif" -depth 8 -compress lzw "$out/pages.tif"
rm -f "$out/page1.tif" "$out/page2.tif" "$out/page3.tif"
convert -delay 20 -dispose previous -loop 0 \
        -size 320x240 xc:'#202840' -fill '#f0c040' -draw 'circle 60,120 60,90' \
        \( -size 320x240 xc:'#202840' -fill '#f0c040' -draw 'circle 160,120 160,90' \) \
        \( -size 320x240 xc:'#202840' -fill '#f0c040' -draw 'circle 260,120 260,90' \) "$out/moving.gif"
touch "$out/.complete"
