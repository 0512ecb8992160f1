#!/bin/sh
# The sample pictures the viewer opens when started with no path: a friendly part of the project's
# test pictures (scripts/make_test_pictures.sh, drawn beside the samples in test_pictures/): photos
# with capture facts whose names need natural order, an animated GIF, a three-page TIFF, a picture
# turned by its EXIF orientation and a transparent PNG. Copied again whenever this script is newer
# than the folder's last copy.
# Usage: make_samples.sh <folder>
set -eu
out=$1
[ "$out/.complete" -nt "$0" ] && [ "$out/.complete" -nt "$(dirname "$0")/make_test_pictures.sh" ] && exit 0
set_dir=$(dirname "$out")/test_pictures
"$(dirname "$0")/make_test_pictures.sh" "$set_dir"
rm -rf "$out"
mkdir -p "$out"
for f in "사진 1.jpg" "사진 2.jpg" "사진 10.jpg" animated-5.gif pages-3.tif turned.tif transparent.png; do
  cp "$set_dir/$f" "$out/$f"
done
touch "$out/.complete"
