#!/bin/sh
# The viewer driven by real X input (xdotool) on a folder of its own, while another program (the
# shell) changes that folder: 1 and L keep a 1:1 view, and the next pictures come up at 100 % with
# the title saying the view is kept; a picture copied into the folder raises the count in the title
# and a removed one lowers it, while the picture on screen and its name stay; the right-click menu's
# fit row fits the picture again. Every wait is bounded; the viewer is killed if the script ends early.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work=$(mktemp -d)
for n in 01 02 03 04 05; do cp "$VESK_VIEWER_FIXTURES/twenty/t$n.jpg" "$work/"; done
folder="Z:$(printf '%s' "$work" | tr / '\\')"

pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/support/interactive.sh"
start_viewer '^1/5 — t01\.jpg — [0-9]' --no-settings "$folder" || { echo "FAIL: the viewer's window never showed 1/5 — t01.jpg"; exit 1; }
xdotool windowfocus "$W" 2>/dev/null || true
title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
step() {  # step "<what>" "<xdotool arguments or empty>" <expected title pattern>
  [ -z "$2" ] || xdotool $2
  poll 10 title_is "$3" || fail "$1: title '$(title)'"
}

step "1 shows 1:1" "key 1" '^1/5 — t01\.jpg — 1600×1000 — 100% — 뵹 Vesk$'
step "L keeps the view" "key l" '^1/5 — t01\.jpg — 1600×1000 — 100% — 보기 유지 — '
step "PageDown keeps 1:1" "key Next" '^2/5 — t02\.jpg — 1600×1000 — 100% — 보기 유지 — '
step "and again" "key Next" '^3/5 — t03\.jpg — 1600×1000 — 100% — 보기 유지 — '

# Another program changes the folder.
cp "$work/t05.jpg" "$work/t06.jpg"
step "a copied picture raises the count" "" '^3/6 — t03\.jpg — '
rm "$work/t01.jpg"
step "a removed picture lowers it and the position follows" "" '^2/5 — t03\.jpg — '
mv "$work/t06.jpg" "$work/t00.jpg"
step "a renamed one moves in natural order" "" '^3/5 — t03\.jpg — '

# The right-click menu: its fit row, the first after the five file commands, fits the picture.
set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool mousemove $(($1 + 120)) $(($2 + 120)) click 3
sleep 0.5
fitted() { title_is '^3/5 — t03\.jpg — 1600×1000 — [0-9]+% — 보기 유지 — ' && ! title_is ' — 100% — '; }
xdotool key Down Down Down Down Down Down Return
poll 10 fitted || fail "the menu's fit row: title '$(title)'"
step "L again stops keeping" "key l" '^3/5 — t03\.jpg — 1600×1000 — [0-9]+% — 뵹 Vesk$'

xdotool key Escape
gone() { ! kill -0 "$pid" 2>/dev/null; }
poll 20 gone || fail "Esc did not quit"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "the viewer exited with code $rc"
[ "$failures" -eq 0 ] || exit 1
echo "keep view and folder: all steps as expected"
