#!/bin/sh
# Decode-chain benchmark under Wine: a 24-megapixel JPEG drawn by ImageMagick, decoded for a
# 1280 x 800 window through decode_image and, in the same run, by a bare WIC decode and scale to
# the same size. Prints per-stage times, the chain's overhead against the bare decode, the memory
# figures of the stages and the peak working set of each kind of decode in a process of its own.
# Not a test: it prints figures and judges nothing.
# Usage: bench_decode.sh [repeats]   (uses the Windows build in build/windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
repeats=${1:-10}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target decode_bench >/dev/null

photo=$build/bench/photo24.jpg
if [ ! -f "$photo" ]; then
  mkdir -p "$build/bench"
  # Texture over a gradient, so the codec has real entropy to decode, as in a photo.
  convert -size 6000x4000 gradient:'#203858-#e8c890' \
          \( -size 1500x1000 xc:gray50 -attenuate 0.6 +noise Gaussian -resize 6000x4000! \) \
          -compose overlay -composite -quality 90 "$photo"
fi

state=$build/wine
"$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
trap '"$root/scripts/wine.sh" stop "$state" >/dev/null 2>&1' EXIT
bench() { "$root/scripts/wine.sh" run "$state" "$build/decode_bench.exe" "Z:$(echo "$photo" | tr / '\\')" 1280 800 "$@"; }
echo "== Time: decode_image and a bare WIC decode alternating in one process"
bench "$repeats" both
# Peak working sets only mean something for one kind of decode per process.
echo
echo "== Memory: decode_image alone"
bench 1 chain
echo
echo "== Memory: bare WIC decode alone"
bench 1 bare
