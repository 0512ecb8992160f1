#!/bin/sh
# Writes a camera-RAW-style TIFF: IFD0 holds an uncompressed 400 x 300 "sensor" picture and points
# at an embedded JPEG preview (JPEGInterchangeFormat and its length), as camera files do. Named
# with a RAW extension (.dng, .CR2, ...), it is what the viewer's RAW road opens by its preview.
# Usage: make_camera_raw.sh <file> <preview.jpg>
set -eu
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
entry() { le16 "$1"; le16 "$2"; le32 "$3"; if [ "$2" -eq 3 ] && [ "$3" -eq 1 ]; then le16 "$4"; le16 0; else le32 "$4"; fi; }
w=400 h=300
strip_bytes=$((w * h * 3))
bits=$((8 + 2 + 12 * 12 + 4))
strip=$((bits + 6))
jpeg=$((strip + strip_bytes))
jpeg_bytes=$(wc -c <"$2")
{
  printf 'II'; le16 42; le32 8
  le16 12
  entry 256 3 1 $w
  entry 257 3 1 $h
  entry 258 3 3 $bits
  entry 259 3 1 1
  entry 262 3 1 2
  entry 273 4 1 $strip
  entry 277 3 1 3
  entry 278 3 1 $h
  entry 279 4 1 $strip_bytes
  entry 284 3 1 1
  entry 513 4 1 $jpeg
  entry 514 4 1 "$jpeg_bytes"
  le32 0
  le16 8; le16 8; le16 8
  convert -size ${w}x$h gradient:'#204060-#a0c0e0' -depth 8 rgb:-
  cat "$2"
} >"$1"
