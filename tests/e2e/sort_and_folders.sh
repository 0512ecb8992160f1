#!/bin/sh
# The folder's orders and the folders beside it, driven by real X input (xdotool): five JPEGs whose
# names run against their EXIF capture times (written by exiftool) and whose modified times follow
# the names. S sorts them by date taken, and Right goes through them in time order; the picture on
# screen stays, at its new place, when the order changes; Shift+S reverses it and Right goes
# backwards in time; a picture copied in lands at its place in the order. Ctrl+Right opens the first
# picture of the next sibling folder (in the order in use), passing over one without pictures, and
# the title names it; at the last folder the title says there is none further; Ctrl+Left comes
# back. Every wait is bounded; the viewer is killed if the script ends early.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work=$(mktemp -d)
day=$work/2024-05-01
mkdir -p "$day" "$work/2024-05-02" "$work/2024-05-03"
echo "notes" >"$work/2024-05-02/notes.txt"  # a folder without pictures
picture() {  # picture <path> <colour> <capture time> <modified time>
  convert -size 96x64 "xc:$2" "$1"
  exiftool -q -overwrite_original "-DateTimeOriginal=$3" "$1"
  touch -d "$4" "$1"
}
# Taken: b 11:00, d 12:00, a 13:00, e 14:00, c 15:00; modified: a, b, c, d, e.
picture "$day/a.jpg" red "2024:05:01 13:00:00" "2024-06-01 10:00:01"
picture "$day/b.jpg" green "2024:05:01 11:00:00" "2024-06-01 10:00:02"
picture "$day/c.jpg" blue "2024:05:01 15:00:00" "2024-06-01 10:00:03"
picture "$day/d.jpg" yellow "2024:05:01 12:00:00" "2024-06-01 10:00:04"
picture "$day/e.jpg" cyan "2024:05:01 14:00:00" "2024-06-01 10:00:05"
picture "$work/2024-05-03/y.jpg" gray "2024:05:03 09:00:00" "2024-06-03 10:00:01"
picture "$work/2024-05-03/x.jpg" white "2024:05:03 10:00:00" "2024-06-03 10:00:02"
folder="Z:$(printf '%s' "$day" | tr / '\\')"

pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

. "$(dirname "$0")/support/interactive.sh"
start_viewer '^1/5 — a\.jpg — [0-9]' --no-settings "$folder" || { echo "FAIL: the viewer's window never showed 1/5 — a.jpg"; exit 1; }
xdotool windowfocus "$W" 2>/dev/null || true
title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
step() {  # step "<what>" "<xdotool arguments or empty>" <expected title pattern>
  [ -z "$2" ] || xdotool $2
  poll 10 title_is "$3" || fail "$1: title '$(title)'"
}
taken=' — 정렬: 찍은 날짜 — 뵹 Vesk$'
reversed=' — 정렬: 찍은 날짜 \(거꾸로\) — 뵹 Vesk$'

step "Right in name order" "key Right" '^2/5 — b\.jpg — 96×64 — [0-9]+% — 뵹 Vesk$'
step "S sorts by date taken, b.jpg stays on screen, first in time" "key s" "^1/5 — b\\.jpg — .*$taken"
for expected in 2/5:d 3/5:a 4/5:e 5/5:c 1/5:b; do
  step "Right by date taken" "key Right" "^${expected%:*} — ${expected#*:}\\.jpg — .*$taken"
done
step "Shift+S reverses, b.jpg stays, now last" "key shift+s" "^5/5 — b\\.jpg — .*$reversed"
for expected in 1/5:c 2/5:e 3/5:a; do
  step "Right goes backwards in time" "key Right" "^${expected%:*} — ${expected#*:}\\.jpg — .*$reversed"
done

# Another program copies in a picture taken at 12:30: between a (13:00) and d (12:00).
picture "$work/f.jpg" orange "2024:05:01 12:30:00" "2024-06-01 09:00:00"
mv "$work/f.jpg" "$day/f.jpg"
step "the copied picture raises the count, a.jpg stays" "" "^3/6 — a\\.jpg — .*$reversed"
step "and it lands at its place in the order" "key Right" "^4/6 — f\\.jpg — .*$reversed"

step "Ctrl+Right opens the next folder with pictures, named, its first in the order" "key ctrl+Right" \
  "^폴더: 2024-05-03 — 1/2 — x\\.jpg — .*$reversed"
step "Right flips in the new folder" "key Right" "^2/2 — y\\.jpg — .*$reversed"
step "at the last folder the title says there is none further" "key ctrl+Right" \
  "^다음 폴더가 없습니다 — 2/2 — y\\.jpg — "
step "Ctrl+Left passes over the folder without pictures" "key ctrl+Left" \
  "^폴더: 2024-05-01 — 1/6 — c\\.jpg — .*$reversed"
step "Left still flips" "key Left" "^6/6 — b\\.jpg — .*$reversed"

# The right-click menu names the orders, the one in use ticked: its "name" row puts it back.
set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool mousemove $(($1 + 120)) $(($2 + 120)) click 3
sleep 0.5
# Open, copy, copy path, show in folder, delete; fit, 1:1, keep, enlarge; two turns, the turn saved,
# the marks' submenu; full screen, slideshow; then the orders' submenu, whose first row is the name
# order.
xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Right Return
step "the menu's name row sorts by name again, reversed" "" '^5/6 — b\.jpg — 96×64 — [0-9]+% — 정렬: 이름 \(거꾸로\) — 뵹 Vesk$'

xdotool key Escape
gone() { ! kill -0 "$pid" 2>/dev/null; }
poll 20 gone || fail "Esc did not quit"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "the viewer exited with code $rc"
[ "$failures" -eq 0 ] || exit 1
echo "sort orders and folders: all steps as expected"
