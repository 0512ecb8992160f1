#!/bin/sh
# What a user meets when the open folder is huge and changing, measured from outside the viewer on
# the build's virtual display, on folders of 100 and 100,000 pictures opened by a file (the opened
# file a small JPEG with a marker colour, its neighbours small JPEGs of other colours, the rest
# hard links of copies of one tiny JPEG, so every name is a picture that opens):
#   - a key (Right, through XTest) pressed the moment the first picture's marker is on the screen:
#     the time until the screen's centre shows the next picture, and whether the viewer had it
#     decoded already (its own transition record: hit or miss);
#   - the first picture's time from the start (marker on the screen) and the time until the title
#     shows the folder's count ("n/N — ");
#   - at 100,000 names, a single file added, removed or renamed, 30 times each, 0.5 s apart: the
#     CPU time of the viewer's window thread per change (under Wine the Windows main thread is the
#     process's first Linux thread, tid = pid, /proc/<pid>/task/<pid>/stat) and of the whole
#     process, beside the same over 0.5 s with nothing changed, and how many counts the title
#     showed of the 30;
#   - a camera import into the 100,000 names: 500 small JPEGs written at 100 a second (each created,
#     then filled in pieces), the whole process's CPU share (in % of one processor) from the first
#     write until the title shows the final count, the time from the last file written until then,
#     and how many distinct counts the title showed meanwhile.
# Beside them, in each round, two bare programs give Wine's floor for the same work: reading the
# 100,000 names and putting them in order (folder_listing_bench), which a key pressed before the
# folder is listed waits for, and setting a window's title to a new count (title_change_bench),
# which every added or removed file costs the window thread.
# The folders are made once per build folder and kept; what a round adds is taken away after it.
# Not a test: it prints figures and judges nothing.
# Usage: bench_folder_follow.sh [rounds]   (uses the Windows build in build/windows; VESK_EXE names
# another vesk.exe to measure, e.g. a copy of an earlier build; VESK_EXE_BEFORE names a second one
# measured in the same run, round by round beside the first, as "before", with the ratios of their
# medians)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
vesk=${VESK_EXE:-$build/vesk.exe}
before=${VESK_EXE_BEFORE:-}
rounds=${1:-3}
changes=30 spacing=0.5 imports=500 import_rate=100
cd "$root"
"$root/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
if [ -n "${VESK_EXE:-}" ]; then
  cmake --build "$build" -j4 --target folder_listing_bench title_change_bench >/dev/null
else
  cmake --build "$build" -j4 --target vesk folder_listing_bench title_change_bench >/dev/null
fi
work=$build/bench/follow
mkdir -p "$work"
# One run at a time on a build: the runs share the folders and the display.
lock=$work/run.pid
if [ -f "$lock" ] && kill -0 "$(cat "$lock")" 2>/dev/null; then
  echo "bench_folder_follow.sh: another run on $build is going (pid $(cat "$lock"))" >&2
  exit 1
fi
echo $$ >"$lock"
probe=$work/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi

# The pictures: flat colours, so that a pixel tells which one is on the screen.
marker=ff00ff next=00c8ff
pictures=$work/pictures
if [ ! -f "$pictures/.complete" ]; then
  mkdir -p "$pictures"
  convert -size 1024x768 "xc:#$marker" -strip -quality 90 "$pictures/marker.jpg"
  convert -size 1024x768 "xc:#$next" -strip -quality 90 "$pictures/next.jpg"
  convert -size 1024x768 'xc:#ffc800' -strip -quality 90 "$pictures/previous.jpg"
  convert -size 16x16 xc:gray50 -strip -quality 90 "$pictures/tiny.jpg"
  # What the camera writes: a small picture with some texture (about 100 KB).
  convert -size 320x240 xc:gray50 -attenuate 0.6 +noise Gaussian -resize 800x600! -quality 90 "$pictures/camera.jpg"
  touch "$pictures/.complete"
fi

# make_folder <count>: IMG_000001.JPG ... in natural order; the opened one in the middle, its
# neighbours real pictures of other colours, the rest hard links of copies of the tiny one. Made
# aside, then put in place whole.
opened_number() { printf '%06d' $(($1 / 2)); }
make_folder() {
  dir=$work/folder$1
  [ -f "$dir/.complete" ] && return 0
  rm -rf "$dir.part"
  python3 - "$dir.part" "$1" "$pictures" <<'PY'
import os, shutil, sys
folder, count, pictures = sys.argv[1], int(sys.argv[2]), sys.argv[3]
os.mkdir(folder)
middle = count // 2
# A file takes at most 65,000 links: one copy of the tiny picture per 50,000 names.
tiny = os.path.join(pictures, "tiny.jpg")
copies = []
for i in range(1, count + 1):
    if (i - 1) % 50000 == 0:
        copies.append(os.path.join(folder, f".tiny{len(copies)}.jpg"))
        shutil.copyfile(tiny, copies[-1])
    os.link(copies[-1], os.path.join(folder, f"IMG_{i:06d}.JPG"))
for copy in copies:
    os.remove(copy)
for i, name in ((middle - 1, "previous"), (middle, "marker"), (middle + 1, "next")):
    path = os.path.join(folder, f"IMG_{i:06d}.JPG")
    os.remove(path)
    shutil.copyfile(os.path.join(pictures, name + ".jpg"), path)
open(os.path.join(folder, ".complete"), "w").close()
PY
  rm -rf "$dir"
  mv "$dir.part" "$dir"
}
make_folder 100
make_folder 100000
big=$work/folder100000

# Start the build's Wine prefix unless it is already running, and stop it again only then.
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

results=$work/results.txt
: >"$results"
pids=$work/pids
: >"$pids"
# What a round adds to the big folder, taken away again (also when the run is cut short).
restore_folder() {
  rm -f "$big"/IMG_070000_*.JPG "$big"/IMG_9?????.JPG
  [ ! -e "$big/IMG_080000 renamed.JPG" ] || mv "$big/IMG_080000 renamed.JPG" "$big/IMG_080000.JPG"
}
# Only a process of this run: a pid in the list is ended if it still runs one of its programs.
ours() {
  [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null |
    grep -qF -e "$(basename "$vesk")" -e screen_probe ${before:+-e "$(basename "$before")"}
}
cleanup() {
  for p in $(cat "$pids" 2>/dev/null); do ! ours "$p" || kill "$p" 2>/dev/null || true; done
  restore_folder
  [ "$started" = 0 ] || "$root/scripts/wine.sh" stop "$state"
  rm -f "$lock"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
restore_folder

hz=$(getconf CLK_TCK)
ticks() { sed 's/.*) //' "$1" 2>/dev/null | awk '{ print $12 + $13 }' || echo 0; }
now_ns() { date +%s%N; }
end_viewer() {  # end_viewer <pid> <x> <y>
  "$probe" key "$2" "$3" Escape 2>/dev/null || true
  i=0
  while kill -0 "$1" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  kill "$1" 2>/dev/null || true
  # A start soon after a viewer ended under Wine came up to half a second later, and by more the
  # sooner it came (the first picture at 0.5 to 1.1 s after 0.3 s, 0.47 to 0.52 s after 3 s).
  sleep 3
}
# A count shown in a file of "<ms> <title>" lines: how many distinct ones after the first line.
counts_shown() {
  awk 'NR > 1 && match($0, /\/[0-9]+ — /) { c[substr($0, RSTART, RLENGTH)] = 1 } END { n = 0; for (k in c) n++; print n }' "$1"
}

# run_key <label> <exe> <count>: the key pressed the moment the first picture is up. Appends
# "<label> key<count> <ms>", "<label> hit<count> 1|0" and the viewer's own time of that flip,
# "<label> own<count> <ms>" (from when its window takes the key to the picture presented).
run_key() {
  label=$1 exe=$2 count=$3
  folder=$work/folder$count
  csv=$work/transitions.csv
  rm -f "$csv"
  set -- $("$probe" follow "$marker" 60 60000 "/$count — " Right "$next" "$wine_run" "$exe" --no-settings \
    --render gdi --transition-csv "$(winpath "$csv")" "$(winpath "$folder/IMG_$(opened_number "$count").JPG")")
  if [ "$1" = timeout ]; then
    echo "$label key$count timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  echo "$4" >>"$pids"
  echo "$label key$count $6" >>"$results"
  end_viewer "$4" "$2" "$3"
  # The viewer writes its transitions when it closes: "image,hit,ms".
  row=$(tr -d '\r' <"$csv" 2>/dev/null | awk -F, -v name="IMG_$(printf '%06d' $((count / 2 + 1))).JPG" '$1 == name { print $2, $3; exit }' || true)
  set -- $row
  [ $# -lt 2 ] || { echo "$label hit$count $1" >>"$results"; echo "$label own$count $2" >>"$results"; }
}

# cpu_phase <label> <name> <count of changes> <title text or -> <python action>: the window thread's
# and the process's CPU over a phase of changes, per change (ms), and the counts the title showed.
cpu_phase() {
  label=$1 name=$2 n=$3 until=$4 action=$5
  titles=$work/titles.txt
  : >"$titles"
  if [ "$until" != - ]; then
    "$probe" titles "$window" "$until" 30000 >"$titles" &
    watcher=$!
    echo "$watcher" >>"$pids"
    i=0
    while [ ! -s "$titles" ] && [ $i -lt 50 ]; do sleep 0.05; i=$((i + 1)); done
  fi
  w0=$(ticks "/proc/$pid/task/$pid/stat") p0=$(ticks "/proc/$pid/stat")
  python3 - "$big" "$action" "$n" "$spacing" "$pictures/tiny.jpg" <<'PY'
import os, shutil, sys, time
folder, action, n, spacing, tiny = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
start = time.monotonic()
for i in range(n):
    time.sleep(max(0.0, start + i * spacing - time.monotonic()))
    if action == "add":
        shutil.copyfile(tiny, os.path.join(folder, f"IMG_070000_{i + 1:02d}.JPG"))
    elif action == "remove":
        os.remove(os.path.join(folder, f"IMG_070000_{i + 1:02d}.JPG"))
    elif action == "rename":
        a, b = os.path.join(folder, "IMG_080000.JPG"), os.path.join(folder, "IMG_080000 renamed.JPG")
        os.rename(*((a, b) if i % 2 == 0 else (b, a)))
    # "idle": nothing changes; the same time passes.
time.sleep(spacing)
PY
  # Until the last change is in the title (bounded by the watcher's own time), then a little more
  # for what follows it.
  [ "$until" = - ] || wait "$watcher" || true
  sleep 2
  w1=$(ticks "/proc/$pid/task/$pid/stat") p1=$(ticks "/proc/$pid/stat")
  echo "$label $name-window $(awk -v a="$w0" -v b="$w1" -v n="$n" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) * 1000 / hz / n }')" >>"$results"
  echo "$label $name-process $(awk -v a="$p0" -v b="$p1" -v n="$n" -v hz="$hz" 'BEGIN { printf "%.2f", (b - a) * 1000 / hz / n }')" >>"$results"
  [ "$until" = - ] || echo "$label $name-counts $(counts_shown "$titles")" >>"$results"
}

# run_big <label> <exe>: the 100,000-name folder opened by a file, nothing pressed: the first
# picture and the count in the title; then the changes and the import in the same viewer.
run_big() {
  label=$1 exe=$2
  set -- $("$probe" follow "$marker" 60 60000 "/100000 — " - - "$wine_run" "$exe" --no-settings --render gdi \
    "$(winpath "$big/IMG_$(opened_number 100000).JPG")")
  if [ "$1" = timeout ]; then
    echo "$label first100000 timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  pid=$4 window=$5 x=$2 y=$3
  echo "$pid" >>"$pids"
  echo "$label first100000 $1" >>"$results"
  echo "$label title100000 $7" >>"$results"
  if [ "$7" = timeout ]; then end_viewer "$pid" "$x" "$y"; return 0; fi
  sleep 2  # the neighbours prefetched, the viewer at rest
  cpu_phase "$label" idle "$changes" - idle
  cpu_phase "$label" add "$changes" "/$((100000 + changes)) — " add
  cpu_phase "$label" remove "$changes" "/100000 — " remove
  cpu_phase "$label" rename "$changes" - rename

  # The import: IMG_900001.JPG ... after every other name, as a camera numbers on.
  final=$((100000 + imports))
  titles=$work/titles.txt
  "$probe" titles "$window" "/$final — " 60000 >"$titles" &
  watcher=$!
  echo "$watcher" >>"$pids"
  i=0
  while [ ! -s "$titles" ] && [ $i -lt 50 ]; do sleep 0.05; i=$((i + 1)); done
  t0=$(now_ns) p0=$(ticks "/proc/$pid/stat")
  last=$(python3 - "$big" "$imports" "$import_rate" "$pictures/camera.jpg" <<'PY'
import os, sys, time
folder, n, rate, source = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
data = open(source, "rb").read()
piece = 16384
start = time.monotonic()
for i in range(n):
    time.sleep(max(0.0, start + i / rate - time.monotonic()))
    with open(os.path.join(folder, f"IMG_{900001 + i}.JPG"), "wb") as f:
        for at in range(0, len(data), piece):
            f.write(data[at:at + piece])
            f.flush()
print(f"{time.monotonic() * 1000:.1f}")
PY
)
  wait "$watcher" || true
  t1=$(now_ns) p1=$(ticks "/proc/$pid/stat")
  shown=$(awk -v text="/$final — " 'index($0, text) { print $1; exit }' "$titles")
  echo "$label import-cpu $(awk -v a="$p0" -v b="$p1" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN { printf "%.1f", (b - a) / hz * 100 / ((t1 - t0) / 1e9) }')" >>"$results"
  if [ -n "$shown" ]; then
    echo "$label import-lag $(awk -v a="$last" -v b="$shown" 'BEGIN { printf "%.1f", b - a }')" >>"$results"
  else
    echo "$label import-lag timeout" >>"$results"
  fi
  echo "$label import-counts $(counts_shown "$titles")" >>"$results"
  end_viewer "$pid" "$x" "$y"
  restore_folder
}

# run_small <label> <exe>: the 100-name folder opened by a file, nothing pressed.
run_small() {
  label=$1 exe=$2
  set -- $("$probe" follow "$marker" 60 60000 "/100 — " - - "$wine_run" "$exe" --no-settings --render gdi \
    "$(winpath "$work/folder100/IMG_$(opened_number 100).JPG")")
  if [ "$1" = timeout ]; then
    echo "$label first100 timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  echo "$4" >>"$pids"
  echo "$label first100 $1" >>"$results"
  echo "$label title100 $7" >>"$results"
  end_viewer "$4" "$2" "$3"
}

r=1
while [ $r -le "$rounds" ]; do
  for who in vesk before; do
    exe=$vesk
    if [ "$who" = before ]; then
      [ -n "$before" ] || continue
      exe=$before
    fi
    run_key "$who" "$exe" 100
    run_key "$who" "$exe" 100000
    run_small "$who" "$exe"
    run_big "$who" "$exe"
  done
  "$wine_run" "$build/folder_listing_bench.exe" "$(winpath "$big")" 1 </dev/null 2>/dev/null | tr -d '\r' |
    awk '/^  total/ { print "bare listing100000", $3 }' >>"$results"
  "$wine_run" "$build/title_change_bench.exe" 60 </dev/null 2>/dev/null | tr -d '\r' |
    awk '/^title set/ { print "bare title-window", $NF == "ms" ? $(NF - 1) : $NF }' >>"$results"
  echo "round $r of $rounds done" >&2
  r=$((r + 1))
done

# Median and range of each figure, per program; with a second program, the ratio of the medians.
echo "vesk: $vesk${before:+; before: $before}; $rounds rounds"
awk '
function sort(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
function median(key,   n, a, i) {
  n = count[key]; for (i = 1; i <= n; i++) a[i] = v[key, i]; sort(a, n)
  return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function stats(key,   n, a, i) {
  n = count[key]; if (n == 0) return sprintf("%9s %-19s %2d%s", "—", "", 0, timeouts[key] ? " +" timeouts[key] " t/o" : "")
  for (i = 1; i <= n; i++) a[i] = v[key, i]
  sort(a, n)
  return sprintf("%9.1f %9.1f-%-9.1f %2d%s", median(key), a[1], a[n], n, (timeouts[key] ? " +" timeouts[key] " t/o" : ""))
}
{
  key = $1 " " $2
  if ($3 == "timeout") { timeouts[key]++; next }
  count[key]++; v[key, count[key]] = $3 + 0
  if ($2 ~ /^hit/) { hits[key] += $3 }
  programs[$1] = 1
}
END {
  n = split("key100|key press the moment the first picture is up, until the next picture is on the screen (ms), 100 files;" \
            "key100000|the same, 100,000 files;" \
            "own100|the same flip in the viewer'"'"'s own record, from when its window takes the key to the picture presented (ms), 100 files;" \
            "own100000|the same, 100,000 files;" \
            "first100|first picture from the start (ms), 100 files;" \
            "first100000|the same, 100,000 files;" \
            "title100|from the start until the title shows the count (ms), 100 files;" \
            "title100000|the same, 100,000 files;" \
            "listing100000|a bare program reading the 100,000 names and putting them in order (ms);" \
            "idle-window|window thread CPU per 0.5 s with nothing changed (ms), 100,000 files;" \
            "add-window|window thread CPU per file added (ms), 100,000 files;" \
            "remove-window|window thread CPU per file removed (ms);" \
            "rename-window|window thread CPU per file renamed (ms);" \
            "title-window|a bare window'"'"'s thread CPU per title set to a new count (ms);" \
            "idle-process|whole process CPU per 0.5 s with nothing changed (ms);" \
            "add-process|whole process CPU per file added (ms);" \
            "remove-process|whole process CPU per file removed (ms);" \
            "rename-process|whole process CPU per file renamed (ms);" \
            "add-counts|counts the title showed of the 30 files added;" \
            "remove-counts|counts the title showed of the 30 files removed;" \
            "import-cpu|camera import of 500 files at 100 a second: whole process CPU (% of one processor);" \
            "import-lag|from the last file written until the title shows the final count (ms);" \
            "import-counts|distinct counts the title showed during the import", rows, ";")
  np = split("vesk before bare", order, " ")
  printf "%-44s %-7s %9s %-19s %2s\n", "", "", "median", "range", "n"
  for (r = 1; r <= n; r++) {
    split(rows[r], f, "|")
    printf "%s\n", f[2]
    # The bare programs measure only their own two rows, which no viewer measures.
    bare_row = (f[1] == "listing100000" || f[1] == "title-window")
    for (p = 1; p <= np; p++) if ((order[p] in programs) && ((order[p] == "bare") == bare_row))
      printf "%-44s %-7s %s\n", "", order[p], stats(order[p] " " f[1])
  }
  for (p = 1; p <= np; p++) for (c = 1; c <= 2; c++) {
    key = order[p] " hit" (c == 1 ? "100" : "100000")
    if (count[key]) printf "%s: the next picture was decoded already at the key press (viewer'"'"'s own record), %s files: %d of %d\n", order[p], (c == 1 ? "100" : "100,000"), hits[key], count[key]
  }
  if (("vesk" in programs) && ("before" in programs)) {
    printf "\nvesk median / before median\n"
    for (r = 1; r <= n; r++) {
      split(rows[r], f, "|"); a = "vesk " f[1]; b = "before " f[1]
      if (count[a] && count[b] && median(b) != 0) printf "%-16s %.2f\n", f[1], median(a) / median(b)
    }
  }
}' "$results"
