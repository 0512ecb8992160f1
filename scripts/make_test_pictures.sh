#!/bin/sh
# Draws the project's own set of test pictures, the folder --self-check and the damaged-picture set
# start from: every EXIF orientation 1-8, ICC-tagged JPEG and PNG, 16-bit PNG and TIFF gradients, a
# three-page TIFF, a five-frame animated GIF and a still one, camera-RAW-style TIFFs with a small and
# a near-full embedded JPEG preview, camera-style JPEGs carrying an EXIF thumbnail, a Multi-Picture
# large preview, both, a stale thumbnail of another aspect, or turned by EXIF orientation 6 (every
# preview is magenta, a colour no picture has, so the screen shows which is up), a progressive JPEG, a 24-megapixel JPEG, a WebP (which opens
# only where a WebP codec is installed), a text file, two JPEGs without EXIF, a transparent PNG, and
# names that only natural order sorts right ("사진 2" before "사진 10").
# Drawn again whenever this script is newer than the folder's last drawing.
# Usage: make_test_pictures.sh <folder>
set -eu
out=$1
[ "$out/.complete" -nt "$0" ] && exit 0
rm -rf "$out"
mkdir -p "$out"
font=/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
icc=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# label <file> <text> <size> <colour-a> <colour-b> [convert arguments before the output]
label() {
  f=$1 t=$2 size=$3 a=$4 b=$5
  shift 5
  convert -size "$size" "gradient:$a-$b" -font "$font" -pointsize 64 -fill white -gravity center \
          -annotate +0+0 "$t" "$@" "$out/$f"
}
# capture <file> <camera> <lens> <date>: the facts a camera writes, for the information panel.
capture() {
  exiftool -q -overwrite_original -Make="$2" -Model="$2 Mark II" -LensModel="$3" \
           -DateTimeOriginal="$4" -ExposureTime=1/250 -FNumber=5.6 -ISO=200 -FocalLength=35 "$out/$1"
}

# Photo-like pictures whose names need natural order, with capture facts.
label "사진 1.jpg" "사진 1" 1600x1000 '#1d3b72' '#58a6c9' -quality 90
label "사진 2.jpg" "사진 2" 1600x1000 '#6b2d5c' '#f0a35e' -quality 90
label "사진 10.jpg" "사진 10" 1000x1500 '#20512f' '#b5d99c' -quality 90
capture "사진 1.jpg" Vesk "Vesk 24-70mm F2.8" "2024:05:01 10:15:00"
capture "사진 2.jpg" Vesk "Vesk 24-70mm F2.8" "2024:05:01 10:16:30"
capture "사진 10.jpg" Vesk "Vesk 50mm F1.8" "2024:05:02 18:40:10"

# Every EXIF orientation on a picture whose top-left corner is marked, so a wrong turn shows; and a
# TIFF turned on its side, whose orientation the TIFF codec reports on every system.
for o in 1 2 3 4 5 6 7 8; do
  convert -size 480x320 "gradient:#403080-#90c0f0" -fill '#f0c040' -draw 'rectangle 0,0 120,80' \
          -font "$font" -pointsize 64 -fill white -gravity center -annotate +0+0 "EXIF $o" \
          -quality 90 "$out/orientation-$o.jpg"
  exiftool -q -overwrite_original -Orientation=$o -n "$out/orientation-$o.jpg"
done
label "turned.tif" "TIFF 6" 600x400 '#603040' '#f0b090' -depth 8 -compress lzw
exiftool -q -overwrite_original -Orientation=6 -n "$out/turned.tif"

# Colour profiles.
label "icc-tagged.jpg" "ICC" 640x480 '#a03020' '#f0d070' -profile "$icc" -quality 90
label "icc-tagged.png" "ICC" 640x480 '#2030a0' '#70d0f0' -profile "$icc" -depth 8

# 16 bits per channel: smooth gradients that show banding when reduced carelessly.
convert -size 1024x256 gradient:'#101830-#e8d8c0' -depth 16 "PNG48:$out/gradient-16bit.png"
convert -size 1024x256 gradient:'#102018-#c0e8d8' -depth 16 -compress zip "$out/gradient-16bit.tif"

# Three pages that differ.
for i in 1 2 3; do
  convert -size 900x1200 "gradient:#303030-#$((i * 3))0a0c0" -font "$font" -pointsize 96 -fill white \
          -gravity center -annotate +0+0 "쪽 $i" "$tmp/page$i.tif"
done
convert "$tmp/page1.tif" "$tmp/page2.tif" "$tmp/page3.tif" -depth 8 -compress lzw "$out/pages-3.tif"

# A playable five-frame animation and a GIF of one frame.
set --
for x in 40 100 160 220 280; do
  set -- "$@" \( -size 320x240 xc:'#202840' -fill '#f0c040' -draw "circle $x,120 $x,90" \)
done
convert -delay 20 -dispose previous -loop 0 "$@" "$out/animated-5.gif"
convert -size 320x240 xc:'#f4f0e6' -fill '#c83232' -draw 'circle 160,120 160,40' "$out/still.gif"

# Camera-RAW-style TIFFs with an embedded JPEG preview (make_camera_raw.sh).
raw_style() { "$(dirname "$0")/make_camera_raw.sh" "$out/$1" "$2"; }  # raw_style <file> <preview.jpg>
convert -size 160x120 gradient:'#c04030-#f0e0a0' -quality 90 "$tmp/small.jpg"
convert -size 400x300 gradient:'#c04030-#f0e0a0' -font "$font" -pointsize 48 -fill white -gravity center \
        -annotate +0+0 "RAW" -quality 90 "$tmp/full.jpg"
raw_style raw-preview-small.dng "$tmp/small.jpg"
raw_style raw-preview-full.dng "$tmp/full.jpg"

# Camera-style JPEGs: the picture itself, and previews of the same aspect drawn in magenta, a colour
# only previews have; the stale thumbnail (square, from before a crop) is green, a colour nothing
# else has. EXIF first (exiftool writes IFD1), then the Multi-Picture index, which exiftool keeps.
camera_picture() {  # camera_picture <path> <text>
  convert -size 1800x1200 "gradient:#183048-#e0c890" -font "$font" -pointsize 64 -fill white -gravity center \
          -annotate +0+0 "$2" -quality 88 "$1"
  exiftool -q -overwrite_original -Make=Vesk -Model="Vesk Mark II" -DateTimeOriginal="2024:06:01 09:00:00" "$1"
}
mpf() { python3 "$(dirname "$0")/camera_jpeg.py" mpf "$@"; }
preview() {  # preview <file> <size> <colour>
  convert -size "$2" xc:"$3" -fill '#202020' -draw 'rectangle 0,0 40,40' -quality 85 "$tmp/$1"
}
preview thumb.jpg 240x160 '#ff00ff'
preview large.jpg 1200x800 '#ff00ff'
preview stale.jpg 160x160 '#00ff00'
camera_picture "$out/camera-thumbnail.jpg" "EXIF thumbnail"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/thumb.jpg" "$out/camera-thumbnail.jpg"
camera_picture "$tmp/large-only.jpg" "MPF preview"
mpf "$tmp/large-only.jpg" "$tmp/large.jpg" "$out/camera-large-preview.jpg"
camera_picture "$tmp/both.jpg" "both previews"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/thumb.jpg" "$tmp/both.jpg"
mpf "$tmp/both.jpg" "$tmp/large.jpg" "$out/camera-both.jpg"
camera_picture "$out/camera-stale-thumbnail.jpg" "stale thumbnail"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/stale.jpg" "$out/camera-stale-thumbnail.jpg"
camera_picture "$tmp/turned.jpg" "EXIF 6"
exiftool -q -overwrite_original -Orientation=6 -n "-ThumbnailImage<=$tmp/thumb.jpg" "$tmp/turned.jpg"
mpf "$tmp/turned.jpg" "$tmp/large.jpg" "$out/camera-orientation-6.jpg"

# A progressive JPEG, a 24-megapixel one, a WebP.
label "progressive.jpg" "progressive" 1200x800 '#304050' '#d0e0c0' -interlace Plane -quality 88
convert -size 6000x4000 gradient:'#183048-#e0c890' -quality 85 "$out/photo-24mp.jpg"
label "picture.webp" "WebP" 800x600 '#205040' '#c0f0a0' -quality 85

# What is no picture, what carries no EXIF, what is transparent.
printf 'Vesk test pictures: every file beside this one is drawn by scripts/make_test_pictures.sh.\n' \
  >"$out/notes.txt"
label "no-exif-1.jpg" "no EXIF 1" 800x600 '#404040' '#c0c0c0' -strip -quality 90
label "no-exif-2.jpg" "no EXIF 2" 800x600 '#403020' '#d0c0a0' -strip -quality 90
convert -size 800x800 xc:none -fill '#e0603080' -draw 'circle 400,400 400,60' \
        -fill '#2060e0c0' -draw 'roundrectangle 150,150 650,650 60,60' -depth 8 "$out/transparent.png"

touch "$out/.complete"
