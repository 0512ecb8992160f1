#!/bin/sh
# Writes the seed corpora of the parser fuzz targets: files from the tests' fixture writers, and the
# files other programs wrote for the tests (tests/core/files, from make_parser_fixtures.sh).
# Usage: scripts/make_parser_seeds.sh [corpus folder]     (default: fuzz/corpus)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/fuzz/corpus}
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
g++ -std=c++20 -O1 -I"$root" "$root/fuzz/parser_seeds.cpp" -o "$tool/parser_seeds"
"$tool/parser_seeds" "$out"
files=$root/tests/core/files
cp "$files/anim.gif" "$out/gif_info_fuzz/imagemagick_anim"
for f in exif_mm exif_ii exif_unset_date; do
  cp "$files/$f.jpg" "$out/capture_info_fuzz/exiftool_$f"
done
cp "$files/exif_mm.jpg" "$out/jpeg_header_fuzz/exiftool_exif_mm"
# The mark editor's input is a mark byte (5: four stars) and a file: the JPEG and TIFF seeds above.
mkdir -p "$out/mark_editor_fuzz"
for d in jpeg_header_fuzz tiff_chain_fuzz; do
  for f in "$out/$d"/*; do
    { printf '\005'; cat "$f"; } > "$out/mark_editor_fuzz/${d%_fuzz}_$(basename "$f")"
  done
done
