#!/bin/sh
# Moving, copying and taking steps back in a running viewer, driven by real X input (xdotool):
# - Delete twice, then Ctrl+Z twice: each file comes back from the desktop's trash (Wine's Recycle
#   Bin) with identical bytes, newest first, the trash no longer holds it, and its picture is up;
# - M moves the picture into the target folder (given on the command line) and the next one comes
#   up; Ctrl+Z brings it back; a name already taken in the target keeps both files ("a (2).jpg");
# - Shift+M copies it; Ctrl+Z sends the copy to the trash and keeps the original;
# - Ctrl+Z with nothing left to undo says so in the title, with no box;
# - M with no target folder chosen opens the system's folder dialog; cancelled, nothing moves; a
#   folder typed into it is the target, and the picture moves there at once; Ctrl+M chooses
#   another one, where Shift+M then copies.
# Every wait is bounded; the viewer is killed if the script ends early.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work="$VESK_BUILD_DIR/move_undo"
rm -rf "$work"
mkdir -p "$work/pictures" "$work/keep" "$work/keep2" "$work/originals" "$work/xdg"
# The viewer's process finds the desktop's trash here (Wine's Recycle Bin).
export XDG_DATA_HOME="$work/xdg"
trash="$XDG_DATA_HOME/Trash"
n=0
for colour in 'rgb(220,30,30)' 'rgb(30,200,40)' 'rgb(30,40,220)' 'rgb(230,220,40)'; do
  n=$((n + 1))
  name=$(printf '%s' abcd | cut -c "$n")
  convert -size 640x400 "xc:$colour" -quality 90 "$work/originals/$name.jpg"
done
cp "$work/originals/"*.jpg "$work/pictures/"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
keep_win=$(winpath "$work/keep")

. "$(dirname "$0")/support/interactive.sh"
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$1"; }
box() { B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
answer_box() { xdotool windowfocus "$B" 2>/dev/null || true; sleep 0.2; xdotool key "$@"; }
same() { cmp -s "$1" "$work/originals/$2"; }
back() { [ -e "$work/pictures/$1" ]; }
gone() { [ ! -e "$1" ]; }
in_trash() { [ -e "$trash/files/$1" ]; }
# A pattern of the title's text: the dots and brackets of a name, and the path's backslashes, as they are.
literal() { printf '%s' "$1" | sed 's/[].[\\()*+?^$]/\\&/g'; }
delete_asked() {
  press Delete
  poll 20 box || { fail "Delete asked nothing"; return 1; }
  answer_box Return
}

start_viewer '^1/4 — a\.jpg' --no-settings --move-target "$keep_win" "$(winpath "$work/pictures")" ||
  { echo "FAIL: the viewer's window never showed 1/4 — a.jpg"; exit 1; }

# Two deletes, undone in turn: the newest first, each back with its bytes and out of the trash.
delete_asked && poll 20 title_is '^1/3 — b\.jpg' || fail "after deleting a.jpg the title is '$(title)'"
delete_asked && poll 20 title_is '^1/2 — c\.jpg' || fail "after deleting b.jpg the title is '$(title)'"
in_trash a.jpg && in_trash b.jpg || fail "the trash does not hold both files: $(ls "$trash/files" 2>&1)"
press ctrl+z
poll 20 back b.jpg || fail "Ctrl+Z did not bring b.jpg back: $(ls "$work/pictures" | tr '\n' ' ')"
same "$work/pictures/b.jpg" b.jpg || fail "b.jpg came back with other bytes"
! in_trash b.jpg || fail "the trash still holds b.jpg"
[ ! -e "$trash/info/b.jpg.trashinfo" ] || fail "the trash still describes b.jpg"
poll 10 title_is '^되돌림: 휴지통에서 꺼냄 — b\.jpg — 1/3 — b\.jpg — ' || fail "after the first undo the title is '$(title)'"
back a.jpg && fail "the first Ctrl+Z brought a.jpg back too"
press ctrl+z
poll 20 back a.jpg || fail "the second Ctrl+Z did not bring a.jpg back"
same "$work/pictures/a.jpg" a.jpg || fail "a.jpg came back with other bytes"
! in_trash a.jpg || fail "the trash still holds a.jpg"
poll 10 title_is '^되돌림: 휴지통에서 꺼냄 — a\.jpg — 1/4 — a\.jpg — ' || fail "after the second undo the title is '$(title)'"

# M moves a.jpg into the target; the next picture comes up; Ctrl+Z brings it back.
press m
poll 20 title_is "^옮김: $(literal "$keep_win") — 1/3 — b\\.jpg — " || fail "after M the title is '$(title)'"
gone "$work/pictures/a.jpg" || fail "M left a.jpg in its folder"
same "$work/keep/a.jpg" a.jpg || fail "a.jpg is not in the target with its bytes: $(ls "$work/keep" | tr '\n' ' ')"
press ctrl+z
poll 20 back a.jpg || fail "Ctrl+Z did not move a.jpg back"
same "$work/pictures/a.jpg" a.jpg || fail "a.jpg moved back with other bytes"
gone "$work/keep/a.jpg" || fail "the undone move left a.jpg in the target too"
poll 10 title_is '^되돌림: 제자리로 옮김 — a\.jpg — 1/4 — a\.jpg — ' || fail "after undoing the move the title is '$(title)'"

# A name taken in the target: both files stay, the moved one under the next free name.
cp "$work/originals/d.jpg" "$work/keep/a.jpg"
press m
poll 20 title_is "^옮김: $(literal "$keep_win\\a (2).jpg") — 1/3 — b\\.jpg" || fail "M onto a taken name: the title is '$(title)'"
same "$work/keep/a (2).jpg" a.jpg || fail "the moved a.jpg is not 'a (2).jpg': $(ls "$work/keep" | tr '\n' ' ')"
same "$work/keep/a.jpg" d.jpg || fail "the file already in the target was overwritten"
press ctrl+z
poll 20 back a.jpg || fail "Ctrl+Z did not bring 'a (2).jpg' back as a.jpg"
gone "$work/keep/a (2).jpg" || fail "the undone move left 'a (2).jpg' in the target"
same "$work/keep/a.jpg" d.jpg || fail "the undone move touched the target's own a.jpg"
poll 10 title_is '^되돌림: 제자리로 옮김 — a\.jpg — 1/4 — a\.jpg' || fail "after the second undone move the title is '$(title)'"

# Shift+M copies (the name is taken there, so as 'a (2).jpg'); Ctrl+Z sends the copy to the trash.
press shift+m
poll 20 title_is "^복사함: $(literal "$keep_win\\a (2).jpg") — 1/4 — a\\.jpg" || fail "after Shift+M the title is '$(title)'"
same "$work/keep/a (2).jpg" a.jpg || fail "Shift+M made no copy with the same bytes"
same "$work/pictures/a.jpg" a.jpg || fail "Shift+M changed the original"
press ctrl+z
poll 20 gone "$work/keep/a (2).jpg" || fail "Ctrl+Z left the copy"
in_trash 'a (2).jpg' && cmp -s "$trash/files/a (2).jpg" "$work/originals/a.jpg" || fail "the copy is not in the trash: $(ls "$trash/files" 2>&1)"
same "$work/pictures/a.jpg" a.jpg || fail "undoing the copy touched the original"
poll 10 title_is '^되돌림: 복사본을 휴지통으로 — a \(2\)\.jpg — 1/4 — a\.jpg' || fail "after undoing the copy the title is '$(title)'"

# Nothing left: said in the title, no box.
press ctrl+z
poll 10 title_is '^되돌릴 것이 없음 — 1/4 — a\.jpg' || fail "Ctrl+Z with nothing to undo: the title is '$(title)'"
sleep 0.5
box && fail "a box came with nothing to undo"
press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"

# No target chosen: M asks with the system's folder dialog; cancelled, nothing moves.
start_viewer '^1/4 — a\.jpg' --no-settings "$(winpath "$work/pictures")" || fail "the viewer did not start again"
press m
folder_dialog() { D=$(xdotool search --all --pid "$pid" --name '^옮기거나 복사할 폴더$' 2>/dev/null | head -n 1); [ -n "$D" ]; }
if poll 20 folder_dialog; then
  xdotool windowfocus "$D" 2>/dev/null || true
  sleep 0.5
  xdotool key Escape
  poll 10 sh -c "! xdotool search --all --pid $pid --name '^옮기거나 복사할 폴더$' >/dev/null 2>&1" || fail "the folder dialog did not close"
else
  fail "M without a target folder showed no folder dialog: $(xdotool search --all --pid "$pid" --name . 2>/dev/null | while read -r w; do printf "'%s' " "$(xdotool getwindowname "$w")"; done)"
fi
back a.jpg || fail "a cancelled folder dialog moved a.jpg"
title_is '^1/4 — a\.jpg' || fail "a cancelled folder dialog changed the title: '$(title)'"
press m
if poll 20 folder_dialog; then
  xdotool windowfocus "$D" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 20 "$keep_win"
  xdotool key Return
  poll 20 title_is "^옮김: $(literal "$keep_win\\a (2).jpg") — 1/3 — b\\.jpg" || fail "the folder chosen in the dialog: the title is '$(title)'"
  same "$work/keep/a (2).jpg" a.jpg || fail "a.jpg did not move into the folder chosen: $(ls "$work/keep" | tr '\n' ' ')"
else
  fail "the second M showed no folder dialog"
fi
keep2_win=$(winpath "$work/keep2")
press ctrl+m
if poll 20 folder_dialog; then
  xdotool windowfocus "$D" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 20 "$keep2_win"
  xdotool key Return
  poll 20 title_is "^옮기거나 복사할 폴더: $(literal "$keep2_win") — 1/3 — b\\.jpg" || fail "after Ctrl+M the title is '$(title)'"
  press shift+m
  poll 20 title_is "^복사함: $(literal "$keep2_win") — 1/3 — b\\.jpg" || fail "Shift+M after Ctrl+M: the title is '$(title)'"
  same "$work/keep2/b.jpg" b.jpg || fail "b.jpg was not copied into the folder Ctrl+M chose"
else
  fail "Ctrl+M showed no folder dialog"
fi
press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"
[ "$failures" -eq 0 ] || exit 1
echo "move and undo: ok"
