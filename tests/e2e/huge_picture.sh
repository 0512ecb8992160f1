#!/bin/sh
# A picture too large to decode, where the user meets it: the viewer fixtures' huge-40000.png, whose
# header says 40000 × 40000 and on which Wine's PNG codec writes past what it could allocate.
# - Met while flipping through its folder: the title names it ("열 수 없음: 2/3 — b-huge.png"), its
#   message stands in the picture's place, no box comes up, and the pictures on either side still
#   come up when flipped to; Esc then ends the viewer with code 0.
# - Opened by itself: a box says why; once it is closed the window shows the message in the
#   picture's place, and Esc ends the viewer with code 0.
# The words themselves are compared in the window's test (ShowRoads in tests/win). Every wait is
# bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as --render
# software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
. "$(dirname "$0")/support/interactive.sh"
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/pixel_watch" "$VESK_SOURCE_DIR/tests/tools/pixel_watch.c" -lX11
. "$(dirname "$0")/support/screen_colours.sh"
exe=$VESK_EXE
settings=--no-settings

mkdir -p "$work/folder" "$work/alone"
flat 1 320x200 "$work/folder/a.png"
cp "$VESK_VIEWER_FIXTURES/huge-40000.png" "$work/folder/b-huge.png"
flat 3 320x200 "$work/folder/c.png"
cp "$VESK_VIEWER_FIXTURES/huge-40000.png" "$work/alone/huge.png"

alive() { kill -0 "$pid" 2>/dev/null; }
# A box of this viewer: a window of its process named just the program.
box() { B=$(xdotool search --all --onlyvisible --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
no_box() { ! box; }
# Light pixels (text) in a band across the middle of the client area.
light_pixels() {
  import -window root -crop "400x120+$((cx - 200))+$((cy - 60))" txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '$1 > 150 && $2 > 150 && $3 > 150 { n++ } END { print n + 0 }'
}
text_up() { [ "$(light_pixels)" -ge 20 ]; }
# Esc ends the viewer by itself, with code 0, within 10 s.
ends_on_escape() {
  xdotool windowfocus "$W" 2>/dev/null || true
  xdotool key Escape
  poll 10 sh -c "! kill -0 $pid 2>/dev/null" || { fail "$1: still running 10 s after Esc"; stop; return; }
  rc=0
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "$1: ended with code $rc after Esc"
}
huge_title='^열 수 없음: 2/3 — b-huge\.png — 뵹 Vesk$'

# 1. Met while flipping.
if opened flipping '^1/3 — a\.png — ' 1 "$work/folder/a.png"; then
  xdotool key Right
  if poll 10 title_is "$huge_title"; then
    poll 5 text_up || fail "flipping: no message in the picture's place ($(light_pixels) light pixels, centre $(pixel))"
  else
    fail "flipping: after Right the title is '$(title)'"
  fi
  sleep 1
  alive || fail "flipping: the viewer is gone after meeting the huge picture"
  no_box || fail "flipping: a box came up"
  xdotool key Right
  poll 10 title_is '^3/3 — c\.png — ' ||
    fail "flipping: Right past the huge picture gave the title '$(title)'"
  poll 10 shows 3 || fail "flipping: c.png is not on screen: centre $(pixel) (colour $(seen_colour))"
  xdotool key Left
  poll 10 title_is "$huge_title" || fail "flipping: Left back to the huge picture gave the title '$(title)'"
  xdotool key Left
  poll 10 shows 1 || fail "flipping: a.png is not on screen after Left twice: centre $(pixel), title '$(title)'"
  alive && ends_on_escape flipping
fi
stop

# 2. Opened by itself: a box says why; closed, the window shows the message in the picture's place.
start "$work/alone/huge.png"
if poll 40 box; then
  xdotool windowfocus "$B" 2>/dev/null || true
  sleep 0.2
  xdotool key Return
  poll 10 no_box || fail "alone: the box did not close on Return"
  if window '^열 수 없음: .*huge\.png — 뵹 Vesk$'; then
    poll 5 text_up || fail "alone: no message in the picture's place ($(light_pixels) light pixels, centre $(pixel))"
    alive && ends_on_escape alone
  fi
else
  fail "alone: no box came up in 40 s (the viewer is $(alive && echo running || echo gone))"
fi
stop
[ "$failures" -eq 0 ] || exit 1
echo "huge picture: refused with its message on flipping and alone; Esc ends the viewer"
