#!/bin/sh
# A mark given, then the next picture visible, measured from outside the viewer on the build's
# virtual display: a key press through XTest until a screen pixel changes, for prefetched flips
# (PageDown) and for Ctrl+4 followed at once by PageDown (the mark is written off the window's
# thread while the flip goes on), in the same run on one folder of 24-megapixel JPEGs whose middle
# alternates between two colours. Medians side by side, and whether every file took its rating.
# Not a test: it prints figures and judges nothing.
# Usage: bench_marks.sh [presses]   (uses the Windows build in build/windows; 8 presses each)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
presses=${1:-8}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk >/dev/null
work=$build/bench/marks
mkdir -p "$work"
probe=$build/bench/screen/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  mkdir -p "$(dirname "$probe")"
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi
"$root/scripts/wine.sh" start "$build/wine"
DISPLAY=$(cat "$build/wine/display")
export DISPLAY

# Two pictures drawn once (with an EXIF block, as camera files carry), copied into a fresh folder
# for every run.
for c in red blue; do
  if [ ! -f "$work/$c.jpg" ]; then
    convert -size 6000x4000 gradient:'#203858-#e8c890' -fill "$c" -draw 'rectangle 1500,1000 4500,3000' \
      -quality 90 "$work/$c.jpg"
    exiftool -q -overwrite_original -Make=Bench -Orientation#=1 "$work/$c.jpg"
  fi
done
folder=$work/folder
rm -rf "$folder"
mkdir -p "$folder"
count=$((presses * 2 + 4))
i=1
while [ "$i" -le "$count" ]; do
  if [ $((i % 2)) -eq 1 ]; then c=red; else c=blue; fi
  cp "$work/$c.jpg" "$folder/p$(printf %03d "$i").jpg"
  i=$((i + 1))
done
"$build/wine-run" "$build/vesk.exe" --no-settings "Z:$(printf '%s' "$folder" | tr / '\\')" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
end=$(($(date +%s) + 60))
until W=$(xdotool search --all --pid "$pid" --name "^1/$count — " 2>/dev/null | head -n 1) && [ -n "$W" ]; do
  [ "$(date +%s)" -lt "$end" ] || { echo "the viewer never showed the folder"; exit 1; }
  sleep 0.1
done
xdotool windowfocus "$W" 2>/dev/null || true
sleep 2
set -- $(xdotool getdisplaygeometry)
cx=$(($1 / 2)) cy=$(($2 / 2))
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'; }

flips=$("$probe" flips "$cx" "$cy" "$presses" 2500 5000 Next)
marks=$("$probe" flips "$cx" "$cy" "$presses" 2500 5000 Next 4)
sleep 3
rated=0
for f in "$folder"/*.jpg; do
  [ "$(exiftool -s3 -XMP:Rating "$f")" = 4 ] && rated=$((rated + 1))
done

echo "=== a mark, then the next picture (ms, key press to screen, $presses each, 24-megapixel JPEGs) ==="
echo "prefetched flip (PageDown):        median $(echo "$flips" | grep -v timeout | median)   all: $(echo $flips)"
echo "Ctrl+4, then PageDown at once:     median $(echo "$marks" | grep -v timeout | median)   all: $(echo $marks)"
echo "files rated 4: $rated of $presses marked"
