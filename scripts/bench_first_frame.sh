#!/bin/sh
# First-frame benchmark under Wine: how far the viewer's "present" mark lands behind the platform's
# floor, in one session. Each round runs, each in a process of its own and in turn:
#   vesk.exe --timing --exit-after-first-frame on a 24-megapixel JPEG (its "present" mark);
#   a bare WIC decode of the same file to the window's decode size;
#   a bare window drawing its first Direct2D frame.
# All three count milliseconds from the creation of their process. The floor of a round is the
# slower of the two probes; the script prints the medians and present minus floor.
# Not a test: it prints figures and judges nothing.
# Usage: bench_first_frame.sh [rounds] [picture]   (uses the Windows build in build/windows)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
rounds=${1:-7}
cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target vesk first_frame_probe_bench >/dev/null

photo=${2:-$build/bench/photo24.jpg}
if [ ! -f "$photo" ]; then
  mkdir -p "$(dirname "$photo")"
  # Texture over a gradient, so the codec has real entropy to decode, as in a photo.
  convert -size 6000x4000 gradient:'#203858-#e8c890' \
          \( -size 1500x1000 xc:gray50 -attenuate 0.6 +noise Gaussian -resize 6000x4000! \) \
          -compose overlay -composite -quality 90 "$photo"
fi
winpath() { case "$1" in /*) printf 'Z:%s\n' "$(printf '%s' "$1" | tr / '\\')" ;; *) printf '%s\n' "$1" ;; esac; }
picture=$(winpath "$(cd "$(dirname "$photo")" && pwd)/$(basename "$photo")")

state=$build/wine
"$root/scripts/wine.sh" start "$state" >/dev/null 2>&1
run() { "$root/scripts/wine.sh" run "$state" "$@"; }

# The window's client size as the viewer reports it, for the probes. No settings file is read, so
# every round starts the window at the default placement.
area=$(run "$build/vesk.exe" --no-settings --timing --exit-after-first-frame "$picture" |
       sed -n '1s/.*표시 영역 \([0-9]*\)×\([0-9]*\).*/\1 \2/p')
[ -n "$area" ] || { echo "bench_first_frame: the viewer reported no display area" >&2; exit 1; }
set -- $area
width=$1 height=$2

present_ms() { sed -n 's/^  present *[0-9.]* *(누적 \([0-9.]*\)).*/\1/p'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  run "$build/vesk.exe" --no-settings --timing --exit-after-first-frame "$picture" | present_ms >>"$tmp/present"
  d=$(run "$build/first_frame_probe_bench.exe" decode "$picture" "$width" "$height" | tr -d '\r')
  f=$(run "$build/first_frame_probe_bench.exe" frame "$width" "$height" | tr -d '\r')
  echo "$d" >>"$tmp/decode"
  echo "$f" >>"$tmp/frame"
  awk -v d="$d" -v f="$f" 'BEGIN { print (d > f ? d : f) }' >>"$tmp/floor"
  i=$((i + 1))
done

p=$(median <"$tmp/present")
d=$(median <"$tmp/decode")
f=$(median <"$tmp/frame")
fl=$(median <"$tmp/floor")
echo "First frame under Wine, $rounds rounds, window client ${width}×${height}, $(basename "$photo")"
echo "  (milliseconds since process creation, medians)"
printf '  viewer present mark          %9.2f\n' "$p"
printf '  bare WIC decode to fit       %9.2f\n' "$d"
printf '  bare first Direct2D frame    %9.2f\n' "$f"
printf '  floor (slower probe a round) %9.2f\n' "$fl"
printf '  present − floor              %9.2f\n' "$(awk -v p="$p" -v f="$fl" 'BEGIN { print p - f }')"
echo "  per round (present decode frame):"
paste "$tmp/present" "$tmp/decode" "$tmp/frame" | sed 's/^/    /'
