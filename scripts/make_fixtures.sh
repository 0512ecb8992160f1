#!/bin/sh
# Draws the small pictures the Windows-side tests decode: EXIF orientation in a TIFF and a JPEG,
# a 16-bit PNG, PNGs with and without an ICC profile, a 1200 x 800 JPEG, a three-page TIFF with
# pages of different widths, an animated GIF, a BMP, and the JPEG that the tests embed as a camera
# RAW preview, and camera-style JPEGs carrying a magenta preview of themselves (a Multi-Picture
# large preview under an ICC profile and EXIF orientation 6; an EXIF thumbnail of the picture's
# aspect; a stale square one; the large-preview one with its orientation entry malformed four ways).
# Drawn again whenever this script is newer than the folder's last drawing.
# Usage: make_fixtures.sh <folder>
set -eu
out=$1
[ "$out/.complete" -nt "$0" ] && exit 0
mkdir -p "$out"
icc=/usr/share/color/icc/compatibleWithAdobeRGB1998.icc

convert -size 64x48 gradient:'#204080-#e0c040' -depth 8 "$out/orient6.tif"
exiftool -q -overwrite_original -Orientation=6 -n "$out/orient6.tif"
convert -size 64x48 gradient:'#204080-#e0c040' -quality 90 "$out/orient6.jpg"
exiftool -q -overwrite_original -Orientation=6 -n "$out/orient6.jpg"

convert -size 64x48 gradient:black-white -depth 16 "PNG48:$out/deep16.png"

convert -size 64x48 xc:'#c08040' -profile "$icc" "$out/profiled.png"
convert -size 64x48 xc:'#c08040' "$out/plain.png"

convert -size 40x30 xc:'#ff0000' "$out/p1.tif"
convert -size 50x30 xc:'#00ff00' "$out/p2.tif"
convert -size 60x30 xc:'#0000ff' "$out/p3.tif"
convert "$out/p1.tif" "$out/p2.tif" "$out/p3.tif" -depth 8 -compress lzw "$out/pages3.tif"
rm -f "$out/p1.tif" "$out/p2.tif" "$out/p3.tif"

convert -delay 10 -loop 0 -size 32x24 xc:'#ff0000' xc:'#00ff00' xc:'#0000ff' "$out/anim.gif"
convert -size 48x32 xc:'#3060c0' "BMP3:$out/plain.bmp"
convert -size 1200x800 gradient:'#102040-#f0e0a0' -quality 85 "$out/wide.jpg"

# A 320 x 240 preview in pure red, so a test can tell it from the sensor pixels around it.
convert -size 320x240 xc:'#ff0000' -quality 95 -sampling-factor 1x1 "$out/preview.jpg"

# Camera-style JPEGs: the picture is a grey-blue gradient, its previews magenta, the stale thumbnail green.
tmp=$(mktemp -d)
convert -size 600x400 gradient:'#404050-#a0a0c0' -profile "$icc" -quality 90 "$tmp/picture.jpg"
exiftool -q -overwrite_original -Orientation=6 -n "$tmp/picture.jpg"
convert -size 300x200 xc:'#ff00ff' -quality 95 -sampling-factor 1x1 "$tmp/large.jpg"
python3 "$(dirname "$0")/camera_jpeg.py" mpf "$tmp/picture.jpg" "$tmp/large.jpg" "$out/camera-large.jpg"
# The same with IFD0's orientation entry malformed, each way its readers must agree on.
for kind in pair long nine past-end; do
  python3 "$(dirname "$0")/camera_jpeg.py" damage "$out/camera-large.jpg" "$out/camera-orientation-$kind.jpg" \
          "orientation-$kind"
done
convert -size 600x400 gradient:'#404050-#a0a0c0' -quality 90 "$out/camera-thumbnail.jpg"
convert -size 120x80 xc:'#ff00ff' -quality 95 -sampling-factor 1x1 "$tmp/thumb.jpg"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/thumb.jpg" "$out/camera-thumbnail.jpg"
convert -size 600x400 gradient:'#404050-#a0a0c0' -quality 90 "$out/camera-stale.jpg"
convert -size 80x80 xc:'#00ff00' -quality 95 -sampling-factor 1x1 "$tmp/stale.jpg"
exiftool -q -overwrite_original "-ThumbnailImage<=$tmp/stale.jpg" "$out/camera-stale.jpg"
rm -rf "$tmp"

touch "$out/.complete"
