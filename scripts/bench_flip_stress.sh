#!/bin/sh
# Flip stress under Wine: the viewer flips through a folder of 200 pictures with --auto-advance
# while this script deletes, renames and adds files in that folder. Prints whether the viewer
# exited normally and in time, how many changes were made meanwhile, and the process's resident
# memory: after the first picture, at its peak, and the growth against the cache budget plus the
# pictures in flight. Not a test: it prints figures; the exit code is the viewer's.
# Usage: bench_flip_stress.sh [flips] [cache-mb]   (uses vesk.exe of the Windows build in build/windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
flips=${1:-1000}
cache_mb=${2:-128}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk >/dev/null
sh "$root/scripts/make_stress_pictures.sh" "$build/stress_pictures"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder" "$work/spare"
cp "$build/stress_pictures"/* "$work/folder/"
cp "$build/stress_pictures"/*.jpg "$work/spare/"
state=$build/wine
"$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
folder_win="Z:$(printf '%s' "$work/folder" | tr / '\\')"

start=$(date +%s)
timeout 1200 "$root/scripts/wine.sh" run "$state" "$build/vesk.exe" --no-settings --cache-mb "$cache_mb" \
  --auto-advance "$flips" "$folder_win" </dev/null >/dev/null 2>&1 &
viewer=$!

# Under Wine the Windows process is a Linux process whose command line starts with the exe path.
pid=""
while [ -z "$pid" ] && kill -0 "$viewer" 2>/dev/null; do
  pid=$(pgrep -f "^$build/vesk.exe --no-settings --cache-mb $cache_mb --auto-advance $flips " | head -n 1 || true)
  sleep 0.2
done
# The first picture is on screen once the window's title carries a position.
DISPLAY=$(cat "$state/display")
export DISPLAY
until xdotool search --name '^(▶ )?[0-9]+/[0-9]+ — [^ ]+ — [0-9]' >/dev/null 2>&1 || ! kill -0 "$viewer" 2>/dev/null; do
  sleep 0.1
done
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$1/status" 2>/dev/null || echo 0; }
first=$(rss "$pid")
peak=$first
changes=0
added=0
while kill -0 "$viewer" 2>/dev/null; do
  victim=$(ls "$work/folder" | shuf -n 1)
  case $((changes % 3)) in
    0) rm -f "$work/folder/$victim" ;;
    1) mv "$work/folder/$victim" "$work/folder/renamed-$changes-$victim" 2>/dev/null || true ;;
    2) spare=$(ls "$work/spare" | shuf -n 1)
       cp "$work/spare/$spare" "$work/folder/added-$changes-$spare"; added=$((added + 1)) ;;
  esac
  changes=$((changes + 1))
  now=$(rss "$pid")
  [ "${now:-0}" -gt "$peak" ] && peak=$now
  sleep 0.3
done
rc=0
wait "$viewer" || rc=$?
seconds=$(($(date +%s) - start))
# The largest picture of the folder, 960 x 720, at 4 bytes a pixel: the one on screen and the one
# being decoded are in flight beside the cache.
in_flight=$((2 * 960 * 720 * 4 / 1048576 + 1))
echo "Flips: $flips over $(ls "$build/stress_pictures" | wc -l) pictures; exit code $rc (124: killed after 1200 s); $seconds s"
echo "Folder changes during the run: $changes (a third each deleted, renamed, added); $(ls "$work/folder" | wc -l) files at the end"
echo "Resident memory: ${first} MB after the first picture, peak ${peak} MB, growth $((peak - first)) MB"
echo "Budget: cache ${cache_mb} MB + ${in_flight} MB in flight = $((cache_mb + in_flight)) MB"
exit "$rc"
