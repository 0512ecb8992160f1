#!/bin/sh
# Pictures for the viewer's whole-program tests, drawn with ImageMagick and tagged with exiftool:
# four coloured quadrants that survive scaling and JPEG, a TIFF and a JPEG that must be shown turned, a PNG
# whose right half is transparent, a file that is no picture, GIFs that play and do not, a folder
# of fifty pictures, one of twenty larger than the screen (they fit, or overflow at 1:1; a quarter
# turn shows in the size), one whose second file is broken, and camera-style 24-megapixel JPEGs
# (slow to decode, so their own previews show first): one with a magenta large preview and
# thumbnail, one whose previews are stale (square, green), one without any; a folder of large
# pictures shown reduced: two smooth photos and a 1-pixel checkerboard between them; and a PNG whose
# header says 40000 × 40000 with its first 5000 rows (Wine's PNG codec writes past what it allocated
# on it); a 100-megapixel PNG with a fine pattern in one corner, and a 67-megapixel one with it in
# its centre, seen only at full detail; and a 20000 × 300 panorama with it at its right end, wider
# than Direct2D's largest bitmap.
# Usage: make_viewer_fixtures.sh <folder>
set -eu
out=$1
[ -f "$out/.complete.11" ] && exit 0
mkdir -p "$out/fifty" "$out/twenty" "$out/boxes" "$out/empty"
quadrants() {  # quadrants <width> <height> <output> [convert options]
  w=$1 h=$2 f=$3
  shift 3
  convert -size "${w}x${h}" xc:'rgb(220,30,30)' \
    -fill 'rgb(30,200,40)' -draw "rectangle $((w / 2)),0 $((w - 1)),$((h / 2 - 1))" \
    -fill 'rgb(30,40,220)' -draw "rectangle 0,$((h / 2)) $((w / 2 - 1)),$((h - 1))" \
    -fill 'rgb(230,220,40)' -draw "rectangle $((w / 2)),$((h / 2)) $((w - 1)),$((h - 1))" "$@" "$f"
}
quadrants 640 400 "$out/landscape.jpg" -quality 95
quadrants 400 240 "$out/turned.tif" -compress lzw
exiftool -q -overwrite_original -Orientation=6 -n "$out/turned.tif"
quadrants 400 240 "$out/turned.jpg" -quality 95
exiftool -q -overwrite_original -Orientation=6 -n "$out/turned.jpg"
convert -size 400x300 xc:none -fill 'rgb(220,30,30)' -draw 'rectangle 0,0 199,299' "$out/alpha.png"
printf 'this is not a picture\n' >"$out/broken.jpg"
# Animation: three frames of 100 ms (red, green, blue), looping for ever, in a folder of its own
# with a single-frame GIF and a PNG under a .gif name, neither of which plays.
mkdir -p "$out/gif"
convert -delay 10 -size 120x80 xc:'rgb(220,30,30)' xc:'rgb(30,200,40)' xc:'rgb(30,40,220)' -loop 0 \
  "$out/gif/animated.gif"
convert -size 120x80 xc:'rgb(220,30,30)' "$out/gif/still.gif"
convert -size 120x80 xc:'rgb(220,30,30)' "png:$out/gif/png-inside.gif"
for i in $(seq 1 50); do
  convert -size 320x200 "xc:rgb($((i * 4)),90,160)" -quality 80 "$out/fifty/p$(printf %02d "$i").jpg"
done
for i in $(seq 1 20); do
  quadrants 1600 1000 "$out/twenty/t$(printf %02d "$i").jpg" -quality 85
done
for i in 1 3 4 5 6; do
  convert -size 200x150 "xc:rgb(40,$((i * 30)),90)" "$out/boxes/b$i.png"
done
printf 'this is not a picture\n' >"$out/boxes/b2.png"
# Camera-style JPEGs: the pictures are noise, which makes them slow to decode, around a flat
# blue-grey middle; magenta and green only previews have.
mkdir -p "$out/camera"
tmp=$(mktemp -d)
convert -size 6000x4000 xc:'#405080' -seed 7 +noise Random -fill '#405080' \
        -draw 'rectangle 2000,1300 4000,2700' -quality 80 "$tmp/picture.jpg"
for name in a-preview b-stale c-plain; do
  cp "$tmp/picture.jpg" "$out/camera/$name.jpg"
done
convert -size 1920x1280 xc:'#ff00ff' -quality 90 "$tmp/large.jpg"
convert -size 240x160 xc:'#ff00ff' -quality 90 "$tmp/thumb.jpg"
convert -size 1600x1600 xc:'#00ff00' -quality 90 "$tmp/stale-large.jpg"
convert -size 160x160 xc:'#00ff00' -quality 90 "$tmp/stale-thumb.jpg"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/thumb.jpg" "$out/camera/a-preview.jpg"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/stale-thumb.jpg" "$out/camera/b-stale.jpg"
for pair in a-preview:large b-stale:stale-large; do
  name=${pair%%:*}
  mv "$out/camera/$name.jpg" "$tmp/$name.jpg"
  python3 "$(dirname "$0")/camera_jpeg.py" mpf "$tmp/$name.jpg" "$tmp/${pair#*:}.jpg" "$out/camera/$name.jpg"
done
rm -rf "$tmp"
mkdir -p "$out/reduced"
convert -size 3000x2000 xc: -sparse-color bilinear \
  '0,0 rgb(200,60,40) 2999,0 rgb(40,180,90) 0,1999 rgb(60,70,220) 2999,1999 rgb(230,210,60)' \
  -quality 90 "$out/reduced/1-photo.jpg"
convert -size 2000x1400 pattern:gray50 -define png:color-type=2 "PNG24:$out/reduced/2-checkers.png"
convert -size 2400x1800 xc: -sparse-color bilinear \
  '0,0 rgb(30,200,200) 2399,0 rgb(220,40,160) 0,1799 rgb(240,230,220) 2399,1799 rgb(20,30,40)' \
  -quality 90 "$out/reduced/3-photo.jpg"
python3 "$(dirname "$0")/huge_png.py" "$out/huge-40000.png" 40000 40000 5000
# 100 megapixels, shown past fit in tiles: plain blue-grey but for its bottom-right corner, a
# 1-pixel checkerboard of 256 x 256 whose last column and row are red.
mkdir -p "$out/huge"
convert -size 10000x10000 xc:'#405080' \( -size 256x256 pattern:gray50 \) -geometry +9744+9744 -composite \
  -fill red -draw 'line 9999,9744 9999,9999' -draw 'line 9744,9999 9999,9999' "PNG24:$out/huge/corner.png"
# 8192 x 8192 (at 32 bits a pixel just large enough to be shown in tiles), alone in its folder:
# blue-grey with a 1-pixel checkerboard of 1024 x 1024 in its centre, where 1:1 looks.
mkdir -p "$out/huge_centre"
convert -size 8192x8192 xc:'#405080' \( -size 1024x1024 pattern:gray50 \) -geometry +3584+3584 -composite \
  "PNG24:$out/huge_centre/centre.png"
# 20000 x 300 (6 megapixels, wider than Direct2D's largest bitmap of 16384), alone in its folder:
# blue-grey with the corner's pattern at its bottom-right (ImageMagick's policy refuses its width).
mkdir -p "$out/panorama"
python3 "$(dirname "$0")/corner_png.py" "$out/panorama/wide.png" 20000 300
touch "$out/.complete.11"
