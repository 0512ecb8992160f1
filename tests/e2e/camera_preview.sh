#!/bin/sh
# Camera-style 24-megapixel JPEGs, slow to decode: a file carrying a large preview of its own opens
# with that preview on screen first (magenta, a colour only the preview has, with " — 미리 보기" in
# the title), then the picture replaces it; a file whose previews are stale (another aspect, green)
# never shows them; a file without previews opens as before. The screen's centre is watched about
# every millisecond (a screenshot a sample would miss a preview that is up for a moment). Delete
# pressed while the preview stands in and the picture is still being decoded moves the file to the
# desktop's trash (Wine's Recycle Bin), with no box, and the next picture comes up.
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
watcher=""
work=$(mktemp -d)
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/pixel_watch" "$VESK_SOURCE_DIR/tests/tools/pixel_watch.c" -lX11

. "$(dirname "$0")/support/centre_watch.sh"
failed=0
# A window of the viewer named by the pattern: its id in `w`.
window_named() { w=$(xdotool search --all --pid "$pid" --name "$1" 2>/dev/null | head -n 1); [ -n "$w" ]; }
# Whether the viewer used no processor time for a moment: its worker has nothing left to decode.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null; }
idle() { before=$(cpu_ticks); sleep 0.3; [ "$before" = "$(cpu_ticks)" ]; }
# poll <seconds> <command...> from the real-input scripts' shared part.
. "$(dirname "$0")/support/interactive.sh"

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

# Delete at once after a flip to a picture not decoded yet: its preview is up and the worker is
# still decoding the file, whose decoder holds it open. The worker's reading gives way to the move:
# the file lies in the trash with its bytes, no box came up (a box would blame another program),
# and the next picture in the direction of travel is shown. In a folder of copies, with a trash of
# its own.
originals=$dir
dir=$work/delete
mkdir -p "$dir" "$work/xdg"
cp "$originals/a-preview.jpg" "$originals/b-stale.jpg" "$originals/c-plain.jpg" "$dir/"
export XDG_DATA_HOME="$work/xdg"
start c-plain.jpg --prefetch 0
if ! poll 40 window_named '^3/3 — c-plain\.jpg — 6000×4000'; then
  echo "FAIL: delete: c-plain.jpg did not come up"; failed=1
else
  viewer=$w
  # Settled first: the first picture's decodes would hold the worker from the flip's.
  poll 20 idle || echo "delete: the viewer never settled"
  xdotool windowfocus "$viewer" 2>/dev/null || true
  xdotool key Right
  if ! poll 20 window_named '^1/3 — a-preview\.jpg — .* — 미리 보기'; then
    echo "FAIL: delete: the flip to a-preview.jpg did not put its preview up"; failed=1
  else
    xdotool key Delete
    question=none
    if poll 20 window_named '^뵹 Vesk$'; then  # whether to move it: yes
      question=$w
      xdotool windowfocus "$question" 2>/dev/null || true
      sleep 0.2
      xdotool key Return
    else
      echo "FAIL: delete: Delete asked nothing"; failed=1
    fi
    # Any box but the question: a failed move says why in one.
    other_box() { xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | grep -vqx "$question"; }
    next_or_box() { window_named '^1/2 — b-stale\.jpg — 6000×4000' || other_box; }
    poll 20 next_or_box || true
    if other_box; then
      echo "FAIL: delete: a box came up, over '$(xdotool getwindowname "$viewer")'"; failed=1
    elif ! window_named '^1/2 — b-stale\.jpg — 6000×4000'; then
      echo "FAIL: delete: the next picture did not come up: '$(xdotool getwindowname "$viewer")'"; failed=1
    fi
    [ ! -e "$dir/a-preview.jpg" ] || { echo "FAIL: delete: a-preview.jpg is still in its folder"; failed=1; }
    cmp -s "$XDG_DATA_HOME/Trash/files/a-preview.jpg" "$originals/a-preview.jpg" ||
      { echo "FAIL: delete: a-preview.jpg is not in the trash with its bytes"; failed=1; }
  fi
fi
stop
exit "$failed"
