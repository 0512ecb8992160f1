#!/bin/sh
# Delete, then the next picture visible, measured from outside the viewer on the build's virtual
# display: a key press through XTest until a screen pixel changes, for prefetched flips (PageDown) and
# for deletes ("do not ask again" ticked once, so Delete moves the file to the desktop's trash and
# the next picture comes up), in the same run on the same folder of 12-megapixel JPEGs whose middle
# alternates between two colours. Medians side by side.
# Not a test: it prints figures and judges nothing.
# Usage: bench_delete.sh [presses]   (uses the Windows build in build/windows; 8 presses each)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
presses=${1:-8}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk >/dev/null
work=$build/bench/delete
mkdir -p "$work"
probe=$build/bench/screen/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  mkdir -p "$(dirname "$probe")"
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi
"$root/scripts/wine.sh" start "$build/wine"
DISPLAY=$(cat "$build/wine/display")
export DISPLAY

# Two pictures drawn once, copied into a fresh folder for every run: flips and deletes alternate the
# colour under the probe.
for c in red blue; do
  [ -f "$work/$c.jpg" ] || convert -size 4000x3000 gradient:'#203858-#e8c890' -fill "$c" \
    -draw 'rectangle 1000,750 3000,2250' -quality 90 "$work/$c.jpg"
done
folder=$work/folder
rm -rf "$folder" "$work/xdg"
mkdir -p "$folder" "$work/xdg"
count=$((presses * 2 + 4))
i=1
while [ "$i" -le "$count" ]; do
  if [ $((i % 2)) -eq 1 ]; then c=red; else c=blue; fi
  cp "$work/$c.jpg" "$folder/p$(printf %03d "$i").jpg"
  i=$((i + 1))
done
export XDG_DATA_HOME="$work/xdg"
"$build/wine-run" "$build/vesk.exe" --no-settings "Z:$(printf '%s' "$folder" | tr / '\\')" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
end=$(($(date +%s) + 60))
until W=$(xdotool search --all --pid "$pid" --name "^1/$count — " 2>/dev/null | head -n 1) && [ -n "$W" ]; do
  [ "$(date +%s)" -lt "$end" ] || { echo "the viewer never showed the folder"; exit 1; }
  sleep 0.1
done
xdotool windowfocus "$W" 2>/dev/null || true
sleep 1
set -- $(xdotool getdisplaygeometry)
cx=$(($1 / 2)) cy=$(($2 / 2))
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'; }

flips=$("$probe" flips "$cx" "$cy" "$presses" 1500 5000 Next)
# The first delete asks; "do not ask again" is ticked and Enter confirms.
"$probe" key "$cx" "$cy" Delete
end=$(($(date +%s) + 20))
until B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1) && [ -n "$B" ]; do
  [ "$(date +%s)" -lt "$end" ] || { echo "the first delete asked nothing"; exit 1; }
  sleep 0.1
done
xdotool windowfocus "$B" 2>/dev/null || true
sleep 0.3
xdotool key alt+n Return
sleep 2
deletes=$("$probe" flips "$cx" "$cy" "$presses" 1500 5000 Delete)

echo "=== delete, then the next picture (ms, key press to screen, $presses each) ==="
echo "prefetched flip (PageDown): median $(echo "$flips" | grep -v timeout | median)   all: $(echo $flips)"
echo "delete (Delete):          median $(echo "$deletes" | grep -v timeout | median)   all: $(echo $deletes)"
echo "files left: $(ls "$folder" | wc -l) of $count; in the trash: $(ls "$work/xdg/Trash/files" 2>/dev/null | wc -l)"
