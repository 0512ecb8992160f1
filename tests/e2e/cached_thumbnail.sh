#!/bin/sh
# Pictures with no preview of their own, whose thumbnail the shell's cache already holds: each opens
# with that thumbnail on screen first (magenta, a colour only the thumbnail has, with " — 미리 보기"
# in the title), then the picture replaces it, as a first picture and on a flip to a picture not
# decoded yet, for a JPEG (whose codec is never opened for it) and a PNG (whose codec is opened for
# the picture's size only once the cache has answered); a file the cache holds nothing for opens as
# before. Wine has no thumbnail cache: the cache's double (tests/tools/thumbnail_cache_server.cpp,
# holding a thumbnail for every file named "cached-…") is registered under the system cache's class
# in the prefix while this script runs, and only then (under HKLM: Wine's COM reads classes from
# there alone). The screen's centre is watched about every
# millisecond. Every wait is bounded; the viewer is killed and the registration removed if the
# script ends early. VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
win() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
set -- $(xdotool getdisplaygeometry)
cx=$(($1 / 2))
cy=$(($2 / 2))
key='HKLM\Software\Classes\CLSID\{50EF4544-AC9F-4A8E-B21B-8A26180DB13F}'
pid=""
watcher=""
work=$(mktemp -d)
unregister() { "$WINE_RUN" reg delete "$key" /f >/dev/null 2>&1 || true; }
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true; unregister; rm -rf "$work"' EXIT
cc -O2 -o "$work/pixel_watch" "$VESK_SOURCE_DIR/tests/tools/pixel_watch.c" -lX11

# The folder: a camera-sized plain JPEG the cache holds, a PNG it holds, a JPEG it does not. The
# picture is blue-grey at the centre.
dir=$work/pictures
mkdir -p "$dir"
cp "$VESK_VIEWER_FIXTURES/camera/c-plain.jpg" "$dir/cached-plain.jpg"
cp "$VESK_VIEWER_FIXTURES/camera/c-plain.jpg" "$dir/plain.jpg"
convert -size 3000x2000 xc:'#405080' -seed 7 +noise Random -fill '#405080' \
        -draw 'rectangle 1000,650 2000,1350' "$dir/cached-scan.png"

"$WINE_RUN" reg add "$key\\InprocServer32" /ve /d "$(win "$VESK_THUMBNAIL_CACHE_SERVER")" /f >/dev/null 2>&1
"$WINE_RUN" reg add "$key\\InprocServer32" /v ThreadingModel /d Both /f >/dev/null 2>&1

. "$(dirname "$0")/support/centre_watch.sh"
failed=0

# The first picture. Under Wine a window's very first frame now and then never reaches the X screen:
# a start that saw the picture without the thumbnail before it is tried once more.
for try in 1 2; do
  start cached-plain.jpg
  sample cached-plain.jpg
  stop
  case "$seen" in *magenta*) ;; *picture*) [ "$try" = 1 ] && continue ;; esac
  break
done
case "$seen" in
  *magenta*picture*) ;;
  *) echo "FAIL: cached-plain.jpg: the cached thumbnail did not come before the picture (seen:$seen)"; failed=1 ;;
esac

# A file the cache holds nothing for opens as before; flips to pictures not decoded yet (nothing is
# prefetched) put the cache's thumbnail up first, marked in the title.
start plain.jpg --prefetch 0
sample plain.jpg
case "$seen" in *magenta*) echo "FAIL: plain.jpg: a thumbnail was shown (seen:$seen)"; failed=1 ;; esac
case "$seen" in *picture*) ;; *) echo "FAIL: plain.jpg: the picture never showed (seen:$seen)"; failed=1 ;; esac
w=$(xdotool search --name "plain.jpg" 2>/dev/null | head -n 1)
if [ -z "$w" ]; then
  echo "FAIL: plain.jpg: no window"; failed=1
else
  for step in "Right cached-plain.jpg" "Right cached-scan.png"; do
    set -- $step
    xdotool windowfocus "$w" 2>/dev/null || true
    xdotool key "$1"
    sample "$2" flip
    case "$seen" in
      *magenta*picture*) ;;
      *) echo "FAIL: flip to $2: the cached thumbnail did not come before the picture (seen:$seen)"; failed=1 ;;
    esac
    case "$titles" in
      *"$2 — "*" — 미리 보기"*) ;;
      *) echo "FAIL: flip to $2: no \" — 미리 보기\" in the title with the thumbnail up ($titles)"; failed=1 ;;
    esac
  done
fi
stop
exit "$failed"
