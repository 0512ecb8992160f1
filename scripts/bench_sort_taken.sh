#!/bin/sh
# Sorting a folder of 10,000 JPEGs by the date they were taken, measured from outside the viewer on
# the build's virtual display. Each JPEG is a small picture with its own EXIF capture time
# (DateTimeOriginal), the times in an order unlike the names'; the opened file, in the middle of
# the names, is a picture with a marker colour taken after all the others, so that in the
# date-taken order it is the last: the title shows "10000/10000 — <it>" once every capture time is
# in and the order is complete. In each round, in a process of its own each:
#   - by name (the settings file says nothing of the order): the time from the start until the
#     marker is on the screen, and until the title shows the folder's count;
#   - by date taken (the settings file beside a copy of the executable says view.sort=taken): the
#     time until the marker is on the screen, which must not wait for the capture times, and until
#     the order is complete.
# The folder is made once per build folder and kept. Not a test: it prints figures and judges nothing.
# Usage: bench_sort_taken.sh [rounds]   (uses the Windows build in build/windows; VESK_EXE names
# another vesk.exe to measure)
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
work=$build/bench/sort_taken
mkdir -p "$work"
probe=$work/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi

marker=ff00ff
folder=$work/folder$count
opened=IMG_$(printf '%06d' $((count / 2))).JPG
if [ ! -f "$folder/.complete" ]; then
  rm -rf "$folder.part"
  mkdir -p "$folder.part"
  convert -size 160x120 'xc:#00c8ff' -quality 90 "$work/small.jpg"
  exiftool -q -overwrite_original '-DateTimeOriginal=2024:05:01 00:00:00' "$work/small.jpg"
  convert -size 640x480 "xc:#$marker" -quality 90 "$folder.part/$opened"
  exiftool -q -overwrite_original '-DateTimeOriginal=2024:06:01 00:00:00' "$folder.part/$opened"
  # Every other file a copy of the small one with its own time written over the date's bytes: the
  # k-th name's time is (k × 7919 mod count) seconds into the first of May.
  python3 - "$folder.part" "$count" "$work/small.jpg" "$opened" <<'PY'
import datetime, os, sys
folder, count, small, opened = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
data = open(small, "rb").read()
stamp = b"2024:05:01 00:00:00"
assert data.count(stamp) == 1
start = datetime.datetime(2024, 5, 1)
for i in range(1, count + 1):
    name = f"IMG_{i:06d}.JPG"
    if name == opened:
        continue
    taken = start + datetime.timedelta(seconds=(i * 7919) % count)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.replace(stamp, taken.strftime("%Y:%m:%d %H:%M:%S").encode()))
PY
  touch "$folder.part/.complete"
  mv "$folder.part" "$folder"
fi
# The executable beside a settings file of its own for the date-taken runs.
sorted=$work/by_taken
mkdir -p "$sorted"
cp "$vesk" "$sorted/vesk.exe"
printf 'view.sort=taken\n' >"$sorted/vesk.ini"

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
  for p in $(cat "$pids" 2>/dev/null); do
    [ -r "/proc/$p/cmdline" ] && tr '\0' ' ' <"/proc/$p/cmdline" | grep -q vesk.exe && kill "$p" 2>/dev/null || true
  done
  [ "$started" = 0 ] || "$root/scripts/wine.sh" stop "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

results=$work/results.txt
: >"$results"
# run <label> <exe> <title text> [options]: "<label> first <ms>" and "<label> title <ms>".
run() {
  label=$1 exe=$2 text=$3
  shift 3
  set -- $("$probe" follow "$marker" 60 60000 "$text" - - "$wine_run" "$exe" --render gdi "$@" "$(winpath "$folder/$opened")")
  if [ "$1" = timeout ]; then
    echo "$label first timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  echo "$4" >>"$pids"
  echo "$label first $1" >>"$results"
  echo "$label title $7" >>"$results"
  kill "$4" 2>/dev/null || true
  sleep 3  # a start right after a viewer ended under Wine comes up later
}
for r in $(seq "$rounds"); do
  run name "$vesk" "/$count — " --no-settings
  run taken "$sorted/vesk.exe" "$count/$count — $opened"
done

median() {  # median <label> <figure>
  awk -v l="$1" -v f="$2" '$1 == l && $2 == f && $3 != "timeout" { print $3 }' "$results" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'
}
echo "=== 찍은 날짜 정렬: JPEG $count 장, $rounds 번 (중앙값, ms) ==="
echo "  이름 순서:      첫 사진 $(median name first), 개수 표시 $(median name title)"
echo "  찍은 날짜 순서: 첫 사진 $(median taken first), 순서 완성 $(median taken title)"
echo "  (시작부터 잰 시간. 순서 완성은 연 사진이 제일 늦게 찍혀 $count/$count 으로 보일 때)"
