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
# Against the floor of the codec's own decode, also in the same run: a third bare probe of the
# project's (bare_decoder_open_bench) that only opens the codec's decoder (CreateDecoderFromFilename
# and GetFrame; Wine's JPEG codec decodes the whole picture then) and fills its window with a flat
# colour named for the file, measured from outside the same way:
# - plain12, plain24: plain JPEGs of 12 and 24 megapixels (no preview or metadata of their own), 16
#   and 30 to a folder, each with its own block colour. The first picture is the middle file's; the
#   miss is a jump with Home to the folder's first file once the viewer's prefetch has gone quiet
#   (its process uses no more processor time): that file lies 8 or 15 places behind, where no plan
#   of current, ahead and one behind reaches, so it is truly not decoded, and the time runs until the
#   screen shows that file's colour. The bare probe opens the same two files.
# - plain24 also: Right held through its 30 files from the first (the X server's auto-repeat, 30
#   presses a second after half a second, 29 presses so that the last lands on the last file):
#   screen changes a second over the hold, the longest gap between changes, and after the release
#   whether, and how soon, the screen shows the colour of the file the window's title names.
# - large: a 100-megapixel JPEG (12288 x 8192) and a 30000 x 2000 panorama, each alone in its folder:
#   first picture at fit, then 1 (1:1) until the screen shows the block's 1-pixel columns sharp, 0
#   and 1 again (the second 1:1); the peak resident memory (VmHWM of the Wine process, from /proc)
#   after fit and after 1:1, and what it holds then (VmRSS); the bare probe opens the file at the
#   start and again at a key (the codec's open from a key press), with its peak.
# It prints the processor count first (nproc, and GetSystemInfo's under Wine).
# Not a test: it prints figures and judges nothing.
# Usage: bench_screen.sh [rounds] [flips per run] [sets]   (uses the Windows build in build/windows;
# sets: any of 2.7mp 12mp 24mp turned12 camera24 plain12 plain24 large, all by default; VESK_EXE
# names another vesk.exe to measure, e.g. a copy of an earlier build; VESK_EXE_BEFORE names a second
# one measured in the same run, round by round beside the first, as before-gdi and before-d2d, with
# their ratios)
# Making the pictures takes a while and is done once per build folder (cached in its bench/screen):
# on a 15-processor machine plain12's 16 files about 7 s, plain24's 30 about 25 s, large's two about
# 3 s. A round of plain12, plain24 and large then takes about a minute; two rounds of every set
# about 13 minutes in all.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
vesk=${VESK_EXE:-$build/vesk.exe}
before=${VESK_EXE_BEFORE:-}
rounds=${1:-3}
flips=${2:-4}
sets=${3:-2.7mp 12mp 24mp turned12 camera24 plain12 plain24 large}
cd "$root"
"$root/scripts/setup.sh"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk bare_gdi_probe_bench bare_direct2d_probe_bench bare_gdi_flipper_bench \
  bare_decoder_open_bench >/dev/null
work=$build/bench/screen
mkdir -p "$work"
probe=$work/screen_probe
if [ ! -x "$probe" ] || [ "$root/bench/x11/screen_probe.c" -nt "$probe" ]; then
  cc -O2 -std=c11 -o "$probe" "$root/bench/x11/screen_probe.c" -lX11 -lXtst
fi
writer=$work/large_jpeg
if [ ! -x "$writer" ] || [ "$root/bench/native/large_jpeg.c" -nt "$writer" ]; then
  cc -O2 -std=c11 -o "$writer" "$root/bench/native/large_jpeg.c" -ljpeg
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
# Plain JPEGs, <count> to a folder (n01.jpg ...): the texture once, then a block of a colour of its
# own in each, written at quality 90 with nothing else in the file (-strip). n01's block is the
# marker, magenta; the middle file's (where the viewer starts) cyan; the others from a grid of
# colours 85 levels apart, so that any two differ and none is the background. <name>.names lists
# "n01.jpg ff00ff" a line for the held key's title check.
plain_colours() {  # the grid, less black, magenta and cyan
  for r in 00 55 aa ff; do for g in 00 55 aa ff; do for b in 00 55 aa ff; do
    case $r$g$b in 000000 | ff00ff | 00ffff) ;; *) echo "$r$g$b" ;; esac
  done; done; done
}
make_plain() {  # make_plain <name> <width> <height> <count>
  dir=$work/$1
  [ -f "$dir/.complete" ] && return 0
  rm -rf "$dir"
  mkdir -p "$dir"
  w=$2 h=$3 count=$4
  base=$work/$1-base.mpc
  convert -size "$((w / 4))x$((h / 4))" xc:gray50 -attenuate 0.6 +noise Gaussian -resize "${w}x${h}!" "$work/$1-noise.png"
  convert -size "${w}x${h}" gradient:'#203858-#e8c890' "$work/$1-noise.png" -compose overlay -composite "$base"
  : >"$work/$1.names"
  middle=$((count / 2 + 1))
  n=1
  for c in $(plain_colours); do
    [ $n -gt "$count" ] && break
    [ $n -eq 1 ] && c=ff00ff
    [ $n -eq $middle ] && c=00ffff
    name=n$(printf %02d $n).jpg
    convert "$base" -fill "#$c" -draw "rectangle $((w * 3 / 8)),$((h * 3 / 8)) $((w * 5 / 8)),$((h * 5 / 8))" \
      -strip -quality 90 "$dir/$name"
    echo "$name $c" >>"$work/$1.names"
    n=$((n + 1))
  done
  rm -f "$work/$1-noise.png" "$base" "${base%.mpc}.cache"
  touch "$dir/.complete"
}
# The large pictures, each alone in a folder so that nothing else is prefetched beside it, written
# row by row by the project's own writer (ImageMagick here refuses sides over 16,384 pixels).
make_large() {
  [ -f "$work/large/.complete" ] && return 0
  mkdir -p "$work/large/100mp" "$work/large/pano"
  "$writer" "$work/large/100mp/big.jpg" 12288 8192 ff00ff 768 1024
  "$writer" "$work/large/pano/pano.jpg" 30000 2000 ff00ff 1872 500
  touch "$work/large/.complete"
}
for size in $sets; do
  case $size in
    plain12) make_plain plain12 4000 3000 16 ;;
    plain24) make_plain plain24 6000 4000 30 ;;
    large) make_large ;;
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
echo "processors: nproc $(nproc), GetSystemInfo under Wine $("$build/wine-run" "$build/bare_decoder_open_bench.exe" --processors | tr -d '\r')"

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
  case $size in plain12 | plain24 | large) continue ;; esac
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

# Until the process has used at most one tick of processor time in half a second (its prefetch and
# decodes done), at most <most ms>.
wait_quiet() {  # wait_quiet <pid> <most ms>
  last=-10 waited=0
  while [ $waited -lt "$2" ]; do
    now=$(awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null) || return 0
    [ -n "$now" ] || return 0
    [ $((now - last)) -le 1 ] && return 0
    last=$now
    sleep 0.5
    waited=$((waited + 500))
  done
}
# A figure of /proc/<pid>/status in MB (VmHWM: the peak resident memory; VmRSS: resident now).
memory_mb() {  # memory_mb <pid> VmHWM|VmRSS
  kb=$(sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$1/status" 2>/dev/null || true)
  [ -n "$kb" ] && echo $((kb / 1024)) || echo timeout
}
quit_program() {  # quit_program <x> <y> <pid>
  "$probe" key "$1" "$2" Escape
  i=0
  while kill -0 "$3" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  kill "$3" 2>/dev/null || true
  sleep 0.3
}

# run_plain <set> <program> <command...>: the middle file's first picture (cyan) and, once the
# process is quiet, the jump with Home to n01 (magenta). Appends "<set> <program> first|miss <ms>".
run_plain() {
  name=$1 program=$2
  shift 2
  set -- $("$probe" first 00ffff 60 30000 "$@")
  if [ "$1" = timeout ]; then
    echo "$name $program first timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  echo "$name $program first $1" >>"$results"
  x=$(($2 + 6)) y=$(($3 + 6)) pid=$4
  wait_quiet "$pid" 10000
  echo "$name $program miss $("$probe" until "$x" "$y" 200 10000 Home ff00ff)" >>"$results"
  quit_program "$x" "$y" "$pid"
}

# run_plain_held <exe> <program>: Right held from n01 through plain24's 30 files. Appends
# "plain24 <program> held-gap|held-changes|held-rate|held-after <value>" and "... held-name <name>".
run_plain_held() {
  exe=$1 program=$2
  set -- $("$probe" first ff00ff 60 30000 "$wine_run" "$exe" --no-settings --render gdi "$(winpath "$work/plain24/n01.jpg")")
  if [ "$1" = timeout ]; then
    echo "plain24 $program held-after timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  x=$(($2 + 6)) y=$(($3 + 6)) pid=$4
  wait_quiet "$pid" 10000
  set -- $("$probe" held "$x" "$y" 29 500 33 Right "$work/plain24.names" 10000)
  echo "plain24 $program held-gap $1" >>"$results"
  echo "plain24 $program held-changes $2" >>"$results"
  echo "plain24 $program held-rate $(awk -v c="$2" -v t="$4" 'BEGIN { printf "%.2f", c * 1000 / t }')" >>"$results"
  echo "plain24 $program held-after $5" >>"$results"
  echo "plain24 $program held-name $6" >>"$results"
  quit_program "$x" "$y" "$pid"
}

# run_large <picture> <program> <command...>: the picture at fit from the start, then (the viewer)
# 1 until the 1-pixel columns are sharp, 0, and 1 again, or (the bare probe) the file opened again
# at a key; the peak and resident memory after each. Appends "<picture> <program> <figure> <value>".
run_large() {
  picture=$1 program=$2
  shift 2
  set -- $("$probe" first ff00ff 60 60000 "$@")
  if [ "$1" = timeout ]; then
    echo "$picture $program fit timeout" >>"$results"
    kill "$2" 2>/dev/null || true
    return 0
  fi
  echo "$picture $program fit $1" >>"$results"
  x=$2 y=$3 pid=$4
  wait_quiet "$pid" 20000
  echo "$picture $program fit-peak $(memory_mb "$pid" VmHWM)" >>"$results"
  echo "$picture $program fit-held $(memory_mb "$pid" VmRSS)" >>"$results"
  if [ "$program" = bare-open ]; then
    echo "$picture $program open $("$probe" until "$x" "$y" 200 60000 Home 00ffff)" >>"$results"
    wait_quiet "$pid" 20000
  else
    echo "$picture $program actual $("$probe" detail "$x" "$y" 200 60000 1 ff00ff)" >>"$results"
    wait_quiet "$pid" 20000
    echo "$picture $program actual-peak $(memory_mb "$pid" VmHWM)" >>"$results"
    echo "$picture $program actual-held $(memory_mb "$pid" VmRSS)" >>"$results"
    "$probe" key "$x" "$y" 0
    sleep 0.3
    wait_quiet "$pid" 20000
    echo "$picture $program actual-again $("$probe" detail "$x" "$y" 200 60000 1 ff00ff)" >>"$results"
    wait_quiet "$pid" 20000
  fi
  echo "$picture $program peak $(memory_mb "$pid" VmHWM)" >>"$results"
  quit_program "$x" "$y" "$pid"
}

bare_open=$build/bare_decoder_open_bench.exe
for size in $sets; do
  r=1
  while [ $r -le "$rounds" ]; do
    case $size in
      plain12 | plain24)
        count=16
        [ "$size" = plain24 ] && count=30
        start=$work/$size/n$(printf %02d $((count / 2 + 1))).jpg
        run_plain "$size" vesk-gdi "$wine_run" "$vesk" --no-settings --render gdi "$(winpath "$start")"
        [ -z "$before" ] || run_plain "$size" before-gdi "$wine_run" "$before" --no-settings --render gdi "$(winpath "$start")"
        run_plain "$size" bare-open "$wine_run" "$bare_open" "00ffff=$(winpath "$start")" "ff00ff=$(winpath "$work/$size/n01.jpg")"
        if [ "$size" = plain24 ]; then
          run_plain_held "$vesk" vesk-gdi
          [ -z "$before" ] || run_plain_held "$before" before-gdi
        fi
        ;;
      large)
        for large_file in 100mp/big pano/pano; do
          file=$(winpath "$work/large/$large_file.jpg")
          label=${large_file%/*}
          run_large "$label" vesk-gdi "$wine_run" "$vesk" --no-settings --render gdi "$file"
          [ -z "$before" ] || run_large "$label" before-gdi "$wine_run" "$before" --no-settings --render gdi "$file"
          run_large "$label" bare-open "$wine_run" "$bare_open" "ff00ff=$file" "00ffff=$file"
        done
        ;;
    esac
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

# The figures against the bare program that only opens the codec's decoder: median [range] n of
# each, and the ratio of the medians.
awk '
function sort(a, n,   i, j, t) { for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t } }
function median(key,   n, a, i) {
  n = count[key]; if (n == 0) return ""
  for (i = 1; i <= n; i++) a[i] = v[key, i]; sort(a, n)
  return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function cell(key, digits,   n, a, i) {
  n = count[key]
  if (n == 0) return sprintf("%-22s", (timeouts[key] ? timeouts[key] " t/o" : "—"))
  for (i = 1; i <= n; i++) a[i] = v[key, i]; sort(a, n)
  return sprintf("%-22s", sprintf("%." digits "f [%." digits "f-%." digits "f] %d%s", median(key), a[1], a[n], n, (timeouts[key] ? " +" timeouts[key] " t/o" : "")))
}
function ratio(a, b) { return (count[a] && count[b] && median(b) > 0) ? sprintf("%.2f", median(a) / median(b)) : "—" }
{
  key = $1 " " $2 " " $3
  if ($3 == "held-name") { names[$2] = names[$2] " " $4; next }
  if ($4 == "timeout") { timeouts[key]++; next }
  count[key]++; v[key, count[key]] = $4
  sets[$1] = 1; programs[$2] = 1
}
END {
  np = split("vesk-gdi before-gdi", viewers, " ")
  if (("plain12" in sets) || ("plain24" in sets)) {
    printf "\nplain JPEGs (no preview of their own) against the bare program that only opens the codec'"'"'s decoder,\nms, median [range] n: first picture from the process start (the middle file), miss from the key\n(Home to the folder'"'"'s first file, not in the prefetch plan)\n"
    printf "%-8s %-6s %-10s %-22s %-22s %s\n", "set", "figure", "program", "viewer", "bare-open", "ratio"
    split("plain12 plain24", plain, " "); split("first miss", figures, " ")
    for (s = 1; s <= 2; s++) for (f = 1; f <= 2; f++) for (p = 1; p <= np; p++) {
      a = plain[s] " " viewers[p] " " figures[f]; b = plain[s] " bare-open " figures[f]
      if (!(plain[s] in sets) || !(viewers[p] in programs)) continue
      printf "%-8s %-6s %-10s %s %s %s\n", plain[s], figures[f], viewers[p], cell(a, 0), cell(b, 0), ratio(a, b)
    }
  }
  for (p = 1; p <= np; p++) {
    k = "plain24 " viewers[p]
    if (!count[k " held-changes"] && !timeouts[k " held-after"]) continue
    printf "\nRight held through 30 plain24 files, %s (29 presses, 30 a second after 0.5 s), median [range] n\n", viewers[p]
    printf "  screen changes a second, over the hold        %s\n", cell(k " held-rate", 2)
    printf "  screen changes in all                         %s\n", cell(k " held-changes", 0)
    printf "  longest gap while the key repeats (ms)        %s\n", cell(k " held-gap", 0)
    printf "  titled picture on screen after the release    %d of %d runs\n", count[k " held-after"], count[k " held-after"] + timeouts[k " held-after"]
    printf "  ms from the release until it is (on screen 300 ms later too) %s\n", cell(k " held-after", 0)
    printf "  that / the bare program'"'"'s open from a key (plain24 miss)  %s\n", ratio(k " held-after", "plain24 bare-open miss")
    printf "  the title named at the end (n30.jpg if every one of the 29 presses moved):%s\n", names[viewers[p]]
  }
  if (("100mp" in sets) || ("pano" in sets)) {
    printf "\nlarge pictures (100mp: 12288×8192 JPEG; pano: 30000×2000 JPEG), each alone in its folder, median [range] n;\nMB: VmHWM (peak) or VmRSS (held now) of the Wine process after the step, once it is quiet\n"
    printf "%-6s %-26s %-10s %-22s %-22s %s\n", "file", "figure", "program", "viewer", "bare-open", "ratio"
    split("100mp pano", large, " ")
    nf = split("fit fit-peak fit-held actual actual-peak actual-held actual-again", lf, " ")
    split("fit fit-peak fit-held open fit-peak fit-held open", bare_cell, " ")
    split("1 1 0 1 1 0 1", rated, " ")
    label["fit"] = "fit, ms from the start"; label["fit-peak"] = "peak at fit, MB"; label["fit-held"] = "held at fit, MB"
    label["actual"] = "1:1 sharp, ms from the key"; label["actual-peak"] = "peak at 1:1, MB"
    label["actual-held"] = "held at 1:1, MB"; label["actual-again"] = "second 1:1, ms from the key"
    for (s = 1; s <= 2; s++) for (p = 1; p <= np; p++) {
      if (!(large[s] in sets) || !(viewers[p] in programs)) continue
      for (f = 1; f <= nf; f++) {
        a = large[s] " " viewers[p] " " lf[f]; b = large[s] " bare-open " bare_cell[f]
        printf "%-6s %-26s %-10s %s %s %s\n", large[s], label[lf[f]], viewers[p], cell(a, 0), cell(b, 0), (rated[f] ? ratio(a, b) : "")
      }
    }
    printf "(bare-open beside 1:1 and the second 1:1: its open of the file again at a key; beside the held\nfigures: what it holds with the decoder open)\n"
  }
}' "$results"
