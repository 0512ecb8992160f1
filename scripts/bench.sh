#!/bin/sh
# The viewer's own measurements, all in one run under Wine, on folders of 24-megapixel and
# 12-megapixel JPEGs that it draws itself:
#   start-up: 20 starts with --exit-after-first-frame --timing-csv, then --summarize (warm);
#   flipping: --auto-advance over each folder with --transition-csv, then --summarize;
#   zoom and pan: --frame-stats while xdotool zooms, pans and drags on a 24-megapixel picture;
#   idle: --idle-cpu 10 on a 24-megapixel picture;
#   memory: --memory while flipping the 24-megapixel folder, beside the peak of a bare window
#   that decodes and draws the same picture with the same platform calls;
# then the size of vesk.exe. Not a test: it prints every report and judges nothing itself.
# Usage: bench.sh [starts] [flips]   (builds and uses the Windows build in build/windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
starts=${1:-20}
flips=${2:-30}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk bare_memory_bench >/dev/null

# Texture over a gradient, so the codec has real entropy to decode, as in a photo; twelve copies
# under their own names (the cache tells pictures apart by path).
pictures() {  # pictures <folder> <width> <height>
  [ -f "$1/.complete" ] && return 0
  mkdir -p "$1"
  convert -size "$2x$3" gradient:'#203858-#e8c890' \
          \( -size "$(($2 / 4))x$(($3 / 4))" xc:gray50 -attenuate 0.6 +noise Gaussian -resize "$2x$3!" \) \
          -compose overlay -composite -quality 90 "$1/P01.jpg"
  for i in $(seq 2 12); do cp "$1/P01.jpg" "$1/P$(printf %02d "$i").jpg"; done
  touch "$1/.complete"
}
mp24=$build/bench_pictures/24mp
mp12=$build/bench_pictures/12mp
pictures "$mp24" 6000 4000
pictures "$mp12" 4000 3000
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

state=$build/wine
"$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
DISPLAY=$(cat "$state/display")
export DISPLAY
work=$(mktemp -d)
viewer=""
trap 'xdotool keyup ctrl >/dev/null 2>&1 || true; [ -n "$viewer" ] && kill "$viewer" 2>/dev/null || true; rm -rf "$work"' EXIT
vesk() { "$root/scripts/wine.sh" run "$state" "$build/vesk.exe" --no-settings "$@" </dev/null 2>/dev/null | tr -d '\r'; }
section() { printf '\n##### %s\n\n' "$*"; }

section "start-up: $starts starts of a 24-megapixel JPEG"
i=0
while [ "$i" -lt "$starts" ]; do
  vesk --exit-after-first-frame --timing-csv "$(winpath "$work/starts.csv")" "$(winpath "$mp24/P01.jpg")" >/dev/null
  i=$((i + 1))
done
vesk --summarize "$(winpath "$work/starts.csv")"

for folder in "$mp24" "$mp12"; do
  section "flipping: $flips automatic flips through $(basename "$folder")"
  vesk --auto-advance "$flips" --transition-csv "$(winpath "$work/flips-$(basename "$folder").csv")" \
    "$(winpath "$folder")" >/dev/null
  vesk --summarize "$(winpath "$work/flips-$(basename "$folder").csv")"
done

section "zoom and pan: --frame-stats under xdotool on 24mp"
"$root/scripts/wine.sh" run "$state" "$build/vesk.exe" --no-settings --frame-stats "$(winpath "$mp24")" \
  </dev/null >"$work/frames.txt" 2>/dev/null &
viewer=$!
end=$(($(date +%s) + 60))
W=""
while [ -z "$W" ] && [ "$(date +%s)" -lt "$end" ]; do
  W=$(xdotool search --name '^1/12 — P01\.jpg — [0-9]' 2>/dev/null | head -n 1 || true)
  [ -n "$W" ] || sleep 0.1
done
if [ -n "$W" ]; then
  xdotool windowfocus "$W" 2>/dev/null || true
  sleep 1
  set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  x=$(($1 + 300))
  y=$(($2 + 250))
  for round in 1 2 3; do
    xdotool key --delay 40 plus plus plus Right Right Down Down Left Left Up Up
    xdotool mousemove "$x" "$y" mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --sync $((x - step * 15)) $((y - step * 8)) 2>/dev/null || true; done
    xdotool mouseup 1
    xdotool keydown ctrl click 4 click 4 click 5 click 5 keyup ctrl
    xdotool key --delay 40 1 Right Down 0
  done
  xdotool key Right; sleep 1; xdotool key Right; sleep 1; xdotool key Left; sleep 1
  xdotool key Escape
else
  echo "(the window never appeared; no input was sent)"
  kill "$viewer" 2>/dev/null || true
fi
wait "$viewer" || true
viewer=""
cat "$work/frames.txt"

section "idle: --idle-cpu 10 on a 24-megapixel JPEG"
vesk --idle-cpu 10 "$(winpath "$mp24/P01.jpg")"

section "memory: --memory over $flips automatic flips through 24mp"
vesk --memory --auto-advance "$flips" "$(winpath "$mp24")" | tee "$work/memory.txt"
area=$(sed -n '1s/.*표시 영역 \([0-9]*\)×\([0-9]*\).*/\1 \2/p' "$work/memory.txt")
peak=$(sed -n 's/^  최대 작업 집합 \([0-9.]*\) MB.*/\1/p' "$work/memory.txt")
if [ -n "$area" ] && [ -n "$peak" ]; then
  set -- $area
  bare=$("$root/scripts/wine.sh" run "$state" "$build/bare_memory_bench.exe" "$(winpath "$mp24/P01.jpg")" "$1" "$2" \
         </dev/null 2>/dev/null | tr -d '\r')
  if [ -n "$bare" ]; then
    awk -v peak="$peak" -v bare="$bare" 'BEGIN {
      b = bare / 1048576
      printf "bare Direct2D window with the same picture: peak %.1f MB; the viewer beyond it: %.1f MB\n", b, peak - b }'
  fi
fi

section "executable"
echo "vesk.exe: $(stat -c %s "$build/vesk.exe") bytes"
