#!/bin/sh
# What a user sees, measured from outside the programs on the build's virtual display: the first
# picture (from the process's start until a marker colour painted into the picture is on the
# screen), flips (from a key press through XTest until a screen pixel changes) to prefetched
# pictures and to pictures not decoded yet, and the peak resident memory while flipping. In the same
# run: vesk.exe with the GDI presenter and with Direct2D (software target), and two bare probe
# programs of the project's own (WIC decode, then GDI StretchDIBits; WIC decode, then Direct2D), on
# three sizes of JPEG (about 2.7, 12 and 24 megapixels; the 12-megapixel ones also tagged
# orientation 6, turned12), and on camera-style 24-megapixel JPEGs that carry their own large
# preview (Multi-Picture, 1920 x 1280, the picture scaled down, so the marker is in it too:
# vesk.exe's first picture and misses are its preview's, the probes decode the whole picture).
# Medians and spreads side by side. Also in the same run: prefetched flips of a bare GDI flipper
# that holds every picture decoded and laid out and puts the next one up with one StretchDIBits per
# key (the floor of a flip), and on the camera set a key held through 30 such files (a keyboard's
# auto-repeat: the X server's own, set to 30 presses a second after half a second), reporting the
# longest time between two screen changes while the key repeats (and, beside it, counted from the
# first press, the keyboard's half-second delay included).
# Not a test: it prints figures and judges nothing.
# Usage: bench_screen.sh [rounds] [flips per run] [sets]   (uses the Windows build in build/windows;
# sets: any of 2.7mp 12mp 24mp turned12 camera24, all by default; VESK_EXE names another vesk.exe
# to measure, e.g. a copy of an earlier build; VESK_EXE_BEFORE names a second one measured in the
# same run, round by round beside the first, as before-gdi and before-d2d, with their ratios)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
vesk=${VESK_EXE:-$build/vesk.exe}
before=${VESK_EXE_BEFORE:-}
rounds=${1:-3}
flips=${2:-4}
sets=${3:-2.7mp 12mp 24mp turned12 camera24}
cd "$root"
"$root/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk bare_gdi_probe_bench bare_direct2d_probe_bench bare_gdi_flipper_bench >/dev/null
work=$build/bench/screen
mkdir -p "$work"
probe=$work/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi

# Five pictures per size: texture over a gradient (real entropy for the codec), with a block in the
# middle whose colour changes from picture to picture; the first one's is the marker, magenta.
marker=ff00ff
colours="rgb(255,0,255) rgb(0,200,255) rgb(255,200,0) rgb(0,255,0) rgb(255,255,255)"
make_size() {  # make_size <name> <width> <height>
  dir=$work/$1
  [ -f "$dir/.complete" ] && return 0
  mkdir -p "$dir"
  w=$2 h=$3
  convert -size "$((w / 4))x$((h / 4))" xc:gray50 -attenuate 0.6 +noise Gaussian -resize "${w}x${h}!" "$dir/noise.png"
  i=1
  for c in $colours; do
    convert -size "${w}x${h}" gradient:'#203858-#e8c890' "$dir/noise.png" -compose overlay -composite \
      -fill "$c" -draw "rectangle $((w * 3 / 8)),$((h * 3 / 8)) $((w * 5 / 8)),$((h * 5 / 8))" \
      -quality 90 "$dir/p$i.jpg"
    i=$((i + 1))
  done
  rm -f "$dir/noise.png"
  touch "$dir/.complete"
}
# Camera-style: the 24-megapixel pictures, each with its own large preview appended.
make_camera() {
  [ -f "$work/camera24/.complete" ] && return 0
  make_size 24mp 6000 4000
  dir=$work/camera24  # after make_size, which sets its own
  mkdir -p "$dir"
  for i in 1 2 3 4 5; do
    convert "$work/24mp/p$i.jpg" -resize 1920x1280 -quality 85 "$dir/preview.jpg"
    python3 "$root/scripts/camera_jpeg.py" mpf "$work/24mp/p$i.jpg" "$dir/preview.jpg" "$dir/p$i.jpg"
  done
  rm -f "$dir/preview.jpg"
  touch "$dir/.complete"
}
# The 12-megapixel pictures tagged EXIF orientation 6 (a quarter turn); the marker block stays in the
# middle when turned.
make_turned() {
  [ -f "$work/turned12/.complete" ] && return 0
  make_size 12mp 4000 3000
  mkdir -p "$work/turned12"
  for i in 1 2 3 4 5; do
    exiftool -q -n -Orientation=6 -o "$work/turned12/p$i.jpg" "$work/12mp/p$i.jpg"
  done
  touch "$work/turned12/.complete"
}
# The held key's folder: the five camera pictures six times over, so neighbours always differ.
make_held() {
  mkdir -p "$work/camera24-held"
  for n in $(seq 1 30); do
    ln -f "$work/camera24/p$(( (n - 1) % 5 + 1 )).jpg" "$work/camera24-held/h$(printf %02d "$n").jpg"
  done
}
for size in $sets; do
  case $size in
    2.7mp) make_size 2.7mp 2016 1344 ;;
    12mp) make_size 12mp 4000 3000 ;;
    24mp) make_size 24mp 6000 4000 ;;
    turned12) make_turned ;;
    camera24) make_camera && make_held ;;
  esac
done

state=$build/wine
"$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
DISPLAY=$(cat "$state/display")
export DISPLAY
winpath() { printf 'Z:%s\n' "$(printf '%s' "$1" | tr / '\\')"; }
results=$work/results.txt
: >"$results"

# run_one <size> <program> <prefetch: yes|no|only-flips> <command...>: one process; appends lines
# "<size> <program> first|flip|miss|memory <value>" to the results (only-flips: the flips alone, for
# a program that decodes everything before it shows itself).
run_one() {
  size=$1 program=$2 prefetch=$3
  shift 3
  out=$("$probe" first "$marker" 60 30000 "$@")
  set -- $out
  if [ "$1" = timeout ]; then
    echo "$size $program first timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  ms=$1 x=$2 y=$3 pid=$4
  kind=flip settle=1500
  [ "$prefetch" = no ] && { kind=miss settle=300; }
  [ "$prefetch" = yes ] && echo "$size $program first $ms" >>"$results"
  "$probe" flips "$x" "$y" "$flips" "$settle" 10000 Right | sed "s/^/$size $program $kind /" >>"$results"
  if [ "$prefetch" = yes ]; then
    peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$peak" ] && echo "$size $program memory $((peak / 1024))" >>"$results"
  fi
  "$probe" key "$x" "$y" Escape
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  kill "$pid" 2>/dev/null || true
  sleep 0.3
}

wine_run=$build/wine-run

# run_held: vesk.exe with GDI on the first of the held key's 30 files; once its picture is up and
# the worker has had a moment, Right is held down through the folder. Appends
# "camera24 vesk-gdi held <longest gap ms while repeating>", "... held-changes <screen changes>" and
# "... held-from-press <longest gap ms from the first press>".
run_held() {  # run_held [exe label]
  exe=${1:-$vesk} label=${2:-vesk-gdi}
  out=$("$probe" first "$marker" 60 30000 "$wine_run" "$exe" --no-settings --render gdi \
    "$(winpath "$work/camera24-held/h01.jpg")")
  set -- $out
  if [ "$1" = timeout ]; then
    kill "$2" 2>/dev/null || true
    return 0
  fi
  x=$2 y=$3 pid=$4
  sleep 1.5
  set -- $("$probe" held "$x" "$y" 30 500 33 Right)
  echo "camera24 $label held $1" >>"$results"
  echo "camera24 $label held-changes $2" >>"$results"
  echo "camera24 $label held-from-press $3" >>"$results"
  "$probe" key "$x" "$y" Escape
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  kill "$pid" 2>/dev/null || true
  sleep 0.3
}
for size in $sets; do
  files=""
  for i in 1 2 3 4 5; do files="$files $(winpath "$work/$size/p$i.jpg")"; done
  first=$(winpath "$work/$size/p1.jpg")
  r=1
  while [ $r -le "$rounds" ]; do
    for prefetch in yes no; do
      vesk_extra="" probe_extra=""
      [ "$prefetch" = yes ] || { vesk_extra="--prefetch 0"; probe_extra="--no-prefetch"; }
      run_one "$size" vesk-gdi "$prefetch" "$wine_run" "$vesk" --no-settings --render gdi $vesk_extra "$first"
      run_one "$size" vesk-d2d "$prefetch" "$wine_run" "$vesk" --no-settings --render software $vesk_extra "$first"
      if [ -n "$before" ]; then
        run_one "$size" before-gdi "$prefetch" "$wine_run" "$before" --no-settings --render gdi $vesk_extra "$first"
        run_one "$size" before-d2d "$prefetch" "$wine_run" "$before" --no-settings --render software $vesk_extra "$first"
      fi
      run_one "$size" probe-gdi "$prefetch" "$wine_run" "$build/bare_gdi_probe_bench.exe" $probe_extra $files
      run_one "$size" probe-d2d "$prefetch" "$wine_run" "$build/bare_direct2d_probe_bench.exe" $probe_extra $files
    done
    run_one "$size" flipper-gdi only-flips "$wine_run" "$build/bare_gdi_flipper_bench.exe" $files
    if [ "$size" = camera24 ]; then
      run_held
      [ -z "$before" ] || run_held "$before" before-gdi
    fi
    r=$((r + 1))
  done
done

# Median, 95th percentile (nearest rank) and range of each kind of figure.
awk '
function sort(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
function median(key,   n, a, i) {
  n = count[key]; for (i = 1; i <= n; i++) a[i] = v[key, i]; sort(a, n)
  return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function stats(key,   n, a, i, m) {
  n = count[key]; if (n == 0) return "—"
  for (i = 1; i <= n; i++) a[i] = v[key, i]
  sort(a, n)
  m = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  return sprintf("%7.0f %7.0f %7.0f-%-7.0f %2d%s", m, a[int(0.95 * n + 0.999)], a[1], a[n], n, (timeouts[key] ? " +" timeouts[key] " t/o" : ""))
}
{
  key = $1 " " $2 " " $3
  if ($4 == "timeout") { timeouts[key]++; next }
  count[key]++; v[key, count[key]] = $4
  sizes[$1] = 1; programs[$2] = 1
}
END {
  ns = split("2.7mp 12mp 24mp turned12 camera24", size_order, " ")
  np = split("vesk-gdi vesk-d2d before-gdi before-d2d probe-gdi probe-d2d flipper-gdi", program_order, " ")
  split("first flip miss", kinds, " ")
  names["first"] = "first picture (ms from process start)"
  names["flip"] = "prefetched flip (ms from key press)"
  names["miss"] = "flip to a picture not decoded yet (ms from key press)"
  for (k = 1; k <= 3; k++) {
    printf "\n%s\n%-8s %-10s %7s %7s %-15s %2s\n", names[kinds[k]], "size", "program", "median", "p95", "range", "n"
    for (s = 1; s <= ns; s++) for (p = 1; p <= np; p++)
      if ((size_order[s] in sizes) && (program_order[p] in programs) && (program_order[p] != "flipper-gdi" || kinds[k] == "flip"))
        printf "%-8s %-10s %s\n", size_order[s], program_order[p], stats(size_order[s] " " program_order[p] " " kinds[k])
  }
  split("vesk-gdi before-gdi", held_by, " ")
  for (h = 1; h <= 2; h++) if (count["camera24 " held_by[h] " held"]) {
    printf "\nkey held through 30 camera24 files, %s: longest time between two screen changes while the key repeats (ms);\nthe same from the first press, the keyboard'"'"'s delay included (ms); screen changes\n", held_by[h]
    printf "%-8s %-10s %s\n", "gap", "", stats("camera24 " held_by[h] " held")
    printf "%-8s %-10s %s\n", "gap+wait", "", stats("camera24 " held_by[h] " held-from-press")
    printf "%-8s %-10s %s\n", "changes", "", stats("camera24 " held_by[h] " held-changes")
  }
  if ("before-gdi" in programs) {
    printf "\nthis vesk.exe against the one before (VESK_EXE_BEFORE), median / median\n%-8s %-6s %7s %7s %7s\n", "size", "road", "first", "flip", "miss"
    split("gdi d2d", roads, " ")
    for (s = 1; s <= ns; s++) for (r = 1; r <= 2; r++) {
      if (!(size_order[s] in sizes)) continue
      line = sprintf("%-8s %-6s", size_order[s], roads[r])
      for (k = 1; k <= 3; k++) {
        a = size_order[s] " vesk-" roads[r] " " kinds[k]; b = size_order[s] " before-" roads[r] " " kinds[k]
        line = line sprintf(" %7s", (count[a] && count[b]) ? sprintf("%.2f", median(a) / median(b)) : "—")
      }
      print line
    }
  }
  printf "\nprefetched flip: vesk-gdi median / flipper-gdi median\n"
  for (s = 1; s <= ns; s++) {
    a = size_order[s] " vesk-gdi flip"; b = size_order[s] " flipper-gdi flip"
    if (count[a] && count[b]) {
      n = count[a]; for (i = 1; i <= n; i++) x[i] = v[a, i]; sort(x, n); ma = (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
      n = count[b]; for (i = 1; i <= n; i++) x[i] = v[b, i]; sort(x, n); mb = (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
      printf "%-6s %.2f\n", size_order[s], ma / mb
    }
  }
  printf "\nfirst picture: vesk-gdi median / probe-gdi median\n"
  for (s = 1; s <= ns; s++) {
    a = size_order[s] " vesk-gdi first"; b = size_order[s] " probe-gdi first"
    if (count[a] && count[b]) {
      n = count[a]; for (i = 1; i <= n; i++) x[i] = v[a, i]; sort(x, n); ma = (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
      n = count[b]; for (i = 1; i <= n; i++) x[i] = v[b, i]; sort(x, n); mb = (n % 2) ? x[(n + 1) / 2] : (x[n / 2] + x[n / 2 + 1]) / 2
      printf "%-6s %.2f\n", size_order[s], ma / mb
    }
  }
  printf "\npeak resident memory while flipping (MB, VmHWM of the process), median and range\n"
  for (s = 1; s <= ns; s++) for (p = 1; p <= np; p++) {
    key = size_order[s] " " program_order[p] " memory"
    if (count[key]) printf "%-6s %-10s %s\n", size_order[s], program_order[p], stats(key)
  }
}' "$results"
