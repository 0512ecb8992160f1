#!/bin/sh
# Narrowing a folder of 10,000 JPEGs by rating, measured from outside the viewer on the build's
# virtual display. The folder's pictures are small and unrated but for one in a thousand, rated four
# stars; the first of those after the opened file (the first name) is the 2,500th, a picture with a
# marker colour. In each round, in a process of its own: the viewer opens the first file, the folder
# is left to be listed, then Shift+4 is pressed through XTest and the screen is polled until the
# marker is on it: the marks of the folder are read off the window thread from the current picture
# on, and the narrowed list shows its first picture as soon as its mark is in.
# The folder is made once per build folder and kept. Not a test: it prints figures and judges nothing.
# Usage: bench_narrow.sh [rounds]   (uses the Windows build in build/windows; VESK_EXE names another
# vesk.exe to measure)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
vesk=${VESK_EXE:-$build/vesk.exe}
rounds=${1:-3}
count=10000
cd "$root"
"$root/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
[ -n "${VESK_EXE:-}" ] || cmake --build "$build" -j4 --target vesk >/dev/null
work=$build/bench/narrow
mkdir -p "$work"
probe=$work/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi

opened_colour=ffff00
marker=ff00ff
folder=$work/folder$count
marked=2500
if [ ! -f "$folder/.complete" ]; then
  rm -rf "$folder.part"
  mkdir -p "$folder.part"
  convert -size 160x120 'xc:#00c8ff' -quality 90 "$work/plain.jpg"
  cp "$work/plain.jpg" "$work/rated.jpg"
  exiftool -q -overwrite_original -XMP:Rating=4 "$work/rated.jpg"
  convert -size 640x480 "xc:#$opened_colour" -quality 90 "$folder.part/IMG_000001.JPG"
  convert -size 640x480 "xc:#$marker" -quality 90 "$work/marker.jpg"
  exiftool -q -overwrite_original -XMP:Rating=4 "$work/marker.jpg"
  cp "$work/marker.jpg" "$folder.part/$(printf 'IMG_%06d.JPG' $marked)"
  python3 - "$folder.part" "$count" "$work/plain.jpg" "$work/rated.jpg" "$marked" <<'PY'
import os, sys
folder, count, plain, rated, marked = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], int(sys.argv[5])
plain, rated = open(plain, "rb").read(), open(rated, "rb").read()
for i in range(2, count + 1):
    if i == marked:
        continue
    # One in a thousand rated, all after the marker.
    data = rated if i > marked and i % 1000 == 0 else plain
    with open(os.path.join(folder, f"IMG_{i:06d}.JPG"), "wb") as f:
        f.write(data)
PY
  touch "$folder.part/.complete"
  mv "$folder.part" "$folder"
fi

state=$build/wine
started=0
if ! { [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; }; then
  "$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
  started=1
fi
DISPLAY=$(cat "$state/display")
export DISPLAY
wine_run=$build/wine-run
winpath() { printf 'Z:%s\n' "$(printf '%s' "$1" | tr / '\\')"; }
pids=$work/pids
: >"$pids"
cleanup() {
  xdotool keyup shift 2>/dev/null || true
  for p in $(cat "$pids" 2>/dev/null); do
    [ -r "/proc/$p/cmdline" ] && tr '\0' ' ' <"/proc/$p/cmdline" | grep -q vesk.exe && kill "$p" 2>/dev/null || true
  done
  [ "$started" = 0 ] || "$root/scripts/wine.sh" stop "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

results=$work/results.txt
: >"$results"
for r in $(seq "$rounds"); do
  set -- $("$probe" first "$opened_colour" 60 60000 "$wine_run" "$vesk" --render gdi --no-settings \
    "$(winpath "$folder/IMG_000001.JPG")")
  if [ "$1" = timeout ]; then
    echo "first timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    continue
  fi
  x=$2 y=$3 pid=$4
  echo "$pid" >>"$pids"
  # Shift held while the probe presses 4: Shift+4, after the folder had 3 s to be listed.
  xdotool keydown shift
  echo "narrowed $("$probe" until "$x" "$y" 3000 20000 4 "$marker")" >>"$results"
  xdotool keyup shift
  kill "$pid" 2>/dev/null || true
  sleep 3  # a start right after a viewer ended under Wine comes up later
done

median() {
  awk '$1 == "narrowed" && $2 != "timeout" { print $2 }' "$results" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'
}
echo "=== 별점으로 좁혀 보기: JPEG $count 장, $rounds 번 (중앙값, ms) ==="
echo "  Shift+4 부터 좁힌 첫 사진($marked 번째)이 화면에 보일 때까지: $(median)"
echo "  (각 번: $(awk '$1 == "narrowed" { printf "%s ", $2 }' "$results"))"
