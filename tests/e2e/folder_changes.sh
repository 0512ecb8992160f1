#!/bin/sh
# The viewer while another program (the shell) changes its folder, seen on the screen and in the
# title, on pictures of flat colours:
# - a picture saved over through a temporary file and a rename shows its new pixels when flipped to
#   again, and at once when it is on screen (also when written over in place);
# - the picture on screen renamed: the title follows the new name and the count stays;
# - the picture on screen deleted: it stays up marked as deleted, the count is right at once, and
#   the next flip goes on to the picture after it;
# - a file written for a few seconds and flipped to meanwhile opens once it is complete;
# - the folder removed: the title says it cannot be read and the picture stays;
# - a file written into the folder while a slow first picture decodes is counted.
# Every wait is bounded; the viewer is killed if the script ends early.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
. "$(dirname "$0")/support/interactive.sh"
work=$(mktemp -d)
pid=""
writer=""
trap '[ -z "$writer" ] || kill "$writer" 2>/dev/null || true; [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/pixel_watch" "$VESK_SOURCE_DIR/tests/tools/pixel_watch.c" -lX11
. "$(dirname "$0")/support/screen_colours.sh"
exe=$VESK_EXE
settings=--no-settings
gone_mark='삭제됨'
unreadable_mark='폴더를 읽을 수 없음'

# save_over <index> <file>: a new picture written beside the file and renamed over it, as editors do.
save_over() {
  flat "$1" 640x400 "$2.tmp.jpg"
  mv -f "$2.tmp.jpg" "$2"
}
step() {  # step "<what>" "<xdotool arguments or empty>" <seconds> <check...>
  what=$1 keys=$2 limit=$3
  shift 3
  [ -z "$keys" ] || xdotool $keys
  poll "$limit" "$@" || fail "$what: title '$(title)', centre $(pixel) (colour $(seen_colour))"
}
at() { title_is "$1" && shows "$2"; }

dir=$work/shoot
mkdir -p "$dir"
for i in 1 2 3 4; do flat "$i" 640x400 "$dir/$(printf '%s' abcd | cut -c"$i").jpg"; done
if opened "folder" '^1/4 — a\.jpg — ' 1 "$dir/a.jpg"; then
  poll 10 title_is '^1/4 — a\.jpg — [0-9]' || fail "the folder was not listed: title '$(title)'"
  step "b.jpg comes up" "key Right" 10 at '^2/4 — b\.jpg — ' 2
  step "back to a.jpg" "key Left" 10 at '^1/4 — a\.jpg — ' 1
  # b.jpg is in the cache now; its file is replaced while a.jpg is on screen.
  save_over 5 "$dir/b.jpg"
  sleep 1.5
  step "b.jpg saved over, flipped to again, shows its new pixels" "key Right" 10 at '^2/4 — b\.jpg — ' 5
  save_over 7 "$dir/b.jpg"
  step "b.jpg saved over while on screen is replaced at once" "" 10 at '^2/4 — b\.jpg — ' 7
  flat 8 640x400 "$work/in-place.jpg"
  cat "$work/in-place.jpg" >"$dir/b.jpg"
  step "b.jpg written over in place while on screen is replaced" "" 10 at '^2/4 — b\.jpg — ' 8

  mv "$dir/b.jpg" "$dir/b2.jpg"
  step "the picture on screen renamed: the title follows, the count stays" "" 10 at '^2/4 — b2\.jpg — ' 8

  step "c.jpg comes up" "key Right" 10 at '^3/4 — c\.jpg — ' 3
  rm "$dir/c.jpg"
  marked() { title_is "^$gone_mark \(3장 남음\): c\.jpg — " && shows 3; }
  step "the picture on screen deleted stays up, marked, and the count is right" "" 5 marked
  step "the next flip goes on to the picture after it" "key Right" 10 at '^3/3 — d\.jpg — ' 4

  # A file written in eight pieces over about three seconds, flipped to while it is written.
  flat 6 2400x1600 "$work/grow.jpg"
  split -n 8 "$work/grow.jpg" "$work/piece."
  (for piece in "$work"/piece.*; do cat "$piece" >>"$dir/e-grow.jpg"; sleep 0.4; done) &
  writer=$!
  step "the growing file is counted" "" 10 title_is '/4 '
  xdotool key End
  wait "$writer" || true
  writer=""
  step "the file flipped to while it was written opens once it is complete" "" 10 at '^4/4 — e-grow\.jpg — ' 6

  rm -rf "$dir"
  unreadable() { title_is "$unreadable_mark" && shows 6; }
  step "the folder removed: the title says so and the picture stays" "" 10 unreadable
fi
stop

# A slow first picture (12000 × 9000, about two seconds to decode) opened with its folder; another
# picture is written into the folder meanwhile.
draw_huge() { flat 1 320x200 "$1/a-small.png"; flat 3 12000x9000 "$1/b-huge.jpg"; }
make_once "$fixtures/flat_huge" draw_huge
slow=$work/slow
mkdir -p "$slow"
cp "$fixtures/flat_huge/b-huge.jpg" "$slow/"
start "$slow"
(sleep 0.3; flat 2 320x200 "png:$slow/c.png.part"; mv "$slow/c.png.part" "$slow/c.png") &
writer=$!
if window '^(1/2 — )?b-huge\.jpg — '; then
  poll 20 shows 3 || fail "slow first picture: not on screen: centre $(pixel), title '$(title)'"
  poll 10 title_is '^1/2 — b-huge\.jpg — [0-9]' || fail "a file written while the first picture decoded is not counted: title '$(title)'"
fi
wait "$writer" || true
writer=""
stop

[ "$failures" -eq 0 ] || exit 1
echo "folder changes: all as expected"
