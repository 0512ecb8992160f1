#!/bin/sh
# Flip benchmark under Wine: key-down to present for flips to prefetched pictures, and how the
# window keeps answering while the worker decodes a picture that was not ready, over a folder of
# twelve 24-megapixel JPEGs. Not a test: it prints figures and judges nothing.
# Usage: bench_flip.sh [flips] [folder]   (uses the Windows build in build/windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
flips=${1:-60}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target flip_bench >/dev/null

folder=${2:-$build/large_pictures}
[ -n "${2:-}" ] || sh "$root/scripts/make_large_pictures.sh" "$folder"
winpath() { printf 'Z:%s\n' "$(cd "$1" && pwd | tr / '\\')"; }

state=$build/wine
"$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
echo "Folder: $folder ($(ls "$folder" | wc -l) pictures), $flips flips"
"$root/scripts/wine.sh" run "$state" "$build/flip_bench.exe" "$(winpath "$folder")" "$flips" | tr -d '\r'
