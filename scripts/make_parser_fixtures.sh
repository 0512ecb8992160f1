#!/bin/sh
# Writes the few parser test files that come from other programs' writers rather than the tests'
# own: an animated GIF from ImageMagick and JPEGs whose EXIF block exiftool wrote, in both byte
# orders. The files are small and kept in the repository; run this again only to renew them.
# Usage: scripts/make_parser_fixtures.sh [folder]     (default: tests/core/files)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/core/files}
mkdir -p "$out"

# Four frames: delays of 0, 1, 2 and 200 hundredths; dispositions none, background, previous, none;
# the third frame smaller and placed at 10,8; looping forever.
convert -loop 0 -dispose none -delay 0 -size 48x32 xc:'#204080' \
        -dispose background -delay 1 xc:'#408020' \
        -dispose previous -delay 2 \( -size 24x16 xc:'#802040' -set page +10+8 \) \
        -dispose none -delay 200 -size 48x32 xc:'#808080' "$out/anim.gif"

exif() {  # exif <file> <byte order MM or II>
  convert -size 64x48 gradient:'#1d3b72'-'#58a6c9' -quality 80 "$1"
  exiftool -q -overwrite_original -ExifByteOrder="$2" -Make=Canon -Model="Canon EOS R5" \
           -ModifyDate="2024:05:01 13:00:00" -DateTimeOriginal="2024:05:01 12:34:56" \
           -ExposureTime=1/125 -FNumber=2.8 -ISO=200 -FocalLength=35 \
           -LensModel="RF24-105mm F4 L IS USM" -Orientation=6 -n "$1"
}
exif "$out/exif_mm.jpg" MM
exif "$out/exif_ii.jpg" II
# An unset camera clock in DateTimeOriginal, the date in ModifyDate, and a placeholder lens.
convert -size 32x32 xc:gray -quality 80 "$out/exif_unset_date.jpg"
exiftool -q -overwrite_original -Model="X-T4" -DateTimeOriginal#="0000:00:00 00:00:00" \
         -ModifyDate="2023:01:02 03:04:05" -LensModel="----" "$out/exif_unset_date.jpg"
