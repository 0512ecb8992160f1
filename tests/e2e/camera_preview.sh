#!/bin/sh
# Camera-style 24-megapixel JPEGs, slow to decode: a file carrying a large preview of its own opens
# with that preview on screen first (magenta, a colour only the preview has, with " — 미리 보기" in
# the title), then the picture replaces it; a file whose previews are stale (another aspect, green)
# never shows them; a file without previews opens as before. Sampled from the screen's centre.
# Every wait is bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as
# --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
dir=$VESK_VIEWER_FIXTURES/camera
win() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
set -- $(xdotool getdisplaygeometry)
cx=$(($1 / 2))
cy=$(($2 / 2))
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

# The colour at the screen's centre: magenta, green, picture (the blue-grey gradient) or other.
colour() {
  import -window root -crop "1x1+$cx+$cy" txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '{ if ($1 > 200 && $2 < 70 && $3 > 200) print "magenta"
           else if ($1 < 70 && $2 > 200 && $3 < 70) print "green"
           else if ($3 > $1 + 20 && $3 < 200 && $2 < 170) print "picture"
           else print "other" }'
}

failed=0
# sample <name> [flip]: samples the centre until the picture shows (at most 40 s); after a flip,
# until it shows again once something else was up. `seen` is the sequence of colours seen, each
# once, `titles` the titles read while magenta was up.
sample() {
  seen="" last="" titles="" changes=0
  end=$(($(date +%s) + 40))
  while [ "$(date +%s)" -lt "$end" ]; do
    c=$(colour)
    [ "$c" = "$last" ] || { seen="$seen $c"; last=$c; changes=$((changes + 1)); }
    if [ "$c" = magenta ]; then
      w=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
      [ -z "$w" ] || titles="$titles|$(xdotool getwindowname "$w" 2>/dev/null)"
    fi
    if [ "$c" = picture ] && { [ $# -lt 2 ] || [ "$changes" -gt 2 ]; }; then break; fi
  done
}
start() {  # start <file> [options]
  f=$1
  shift
  "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings "$@" "$(win "$dir/$f")" </dev/null >/dev/null 2>&1 &
  pid=$!
}
# The window must be gone before the next one starts: the next sampling would read its picture.
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  end=$(($(date +%s) + 10))
  while xdotool search --name "뵹 Vesk" >/dev/null 2>&1 && [ "$(date +%s)" -lt "$end" ]; do sleep 0.1; done
  sleep 0.3
}

# The first picture. Under Wine a window's very first frame now and then never reaches the X screen
# (it stays black until the next frame): a start that saw the picture without the preview before it
# is tried once more.
for try in 1 2; do
  start a-preview.jpg
  sample a-preview.jpg
  stop
  case "$seen" in *magenta*) ;; *picture*) [ "$try" = 1 ] && continue ;; esac
  break
done
case "$seen" in
  *magenta*picture*) ;;
  *) echo "FAIL: a-preview.jpg: the preview did not come before the picture (seen:$seen)"; failed=1 ;;
esac

# A flip to a picture not decoded yet (nothing is prefetched): the preview, marked in the title.
start c-plain.jpg --prefetch 0
sample c-plain.jpg
w=$(xdotool search --name "c-plain.jpg" 2>/dev/null | head -n 1)
if [ -z "$w" ]; then
  echo "FAIL: c-plain.jpg: no window"; failed=1
else
  xdotool windowfocus "$w" 2>/dev/null || true
  xdotool key Right
  sample a-preview.jpg flip
  case "$seen" in
    *magenta*picture*) ;;
    *) echo "FAIL: flip to a-preview.jpg: the preview did not come before the picture (seen:$seen)"; failed=1 ;;
  esac
  case "$titles" in
    *"a-preview.jpg — "*" — 미리 보기 — "*) ;;
    *) echo "FAIL: flip to a-preview.jpg: no \" — 미리 보기\" in the title with the preview up ($titles)"; failed=1 ;;
  esac
fi
stop

# Stale previews are never shown; a file without previews opens as before.
for f in b-stale.jpg c-plain.jpg; do
  start "$f"
  sample "$f"
  stop
  case "$seen" in *picture*) ;; *) echo "FAIL: $f: the picture never showed (seen:$seen)"; failed=1 ;; esac
  case "$seen" in *magenta*|*green*) echo "FAIL: $f: a preview was shown (seen:$seen)"; failed=1 ;; esac
done
exit "$failed"
