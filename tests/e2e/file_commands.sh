#!/bin/sh
# The file commands of a running viewer, driven by real X input (xdotool), with another program
# (file_peer.exe) beside it:
# - Ctrl+C puts the file and a bitmap of the full picture's size on the clipboard, read back by the
#   other program, turned as on screen after R; Ctrl+Shift+C the full path as text;
# - Ctrl+O opens the system's file dialog; the name typed into it opens that picture;
# - Delete asks (Enter confirms), moves the file into the desktop's trash with identical bytes and
#   shows the next picture; with "do not ask again" ticked the next Delete asks nothing; a file the
#   other program holds open without delete sharing stays, and a box says why; where the file has no
#   Recycle Bin, the shell's own warning decides, and answered No the file stays;
# - Ctrl+E opens the folder in the system's file browser;
# - started from the picture's folder with a relative name, as from a console, Ctrl+Shift+C copies the
#   whole path and Delete moves the file into the trash, with no box but the question.
# Every wait is bounded; the viewer and the other program are killed if the script ends early.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work="$VESK_BUILD_DIR/file_commands"
rm -rf "$work"
mkdir -p "$work/pictures" "$work/other" "$work/originals" "$work/xdg"
# The viewer's process finds the desktop's trash here (Wine's Recycle Bin).
export XDG_DATA_HOME="$work/xdg"
n=0
for colour in 'rgb(220,30,30)' 'rgb(30,200,40)' 'rgb(30,40,220)' 'rgb(230,220,40)'; do
  n=$((n + 1))
  name=$(printf '%s' abcd | cut -c "$n")
  convert -size 640x400 "xc:$colour" -quality 90 "$work/originals/$name.jpg"
done
cp "$work/originals/"*.jpg "$work/pictures/"
convert -size 300x500 'xc:rgb(200,200,200)' "$work/other/opened.png"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

. "$(dirname "$0")/support/interactive.sh"
pid=
holder=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$holder" ] || kill "$holder" 2>/dev/null || true' EXIT

start_viewer '^1/4 — a\.jpg' --no-settings "$(winpath "$work/pictures")" ||
  { echo "FAIL: the viewer's window never showed 1/4 — a.jpg"; exit 1; }
title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$1"; }
# A box or dialog of this viewer: a window of its process named just the program.
box() { B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
no_box() { ! box; }
answer_box() { xdotool windowfocus "$B" 2>/dev/null || true; sleep 0.2; xdotool key "$@"; }
peer() { "$WINE_RUN" "$VESK_FILE_PEER" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
clipboard_has() { peer clipboard | grep -Fxq "$1"; }

# Copy: the file and the whole picture, then the picture as turned on screen, then the path.
a_path=$(winpath "$work/pictures/a.jpg")
press ctrl+c
poll 20 clipboard_has "file: $a_path" || fail "Ctrl+C: the clipboard holds no file list of a.jpg: $(peer clipboard)"
clipboard_has "bitmap: 640x400" || fail "Ctrl+C: no bitmap of the full picture: $(peer clipboard)"
press r
poll 10 title_is ' — 400×640 — ' || fail "R did not turn the picture: '$(title)'"
press ctrl+c
poll 20 clipboard_has "bitmap: 400x640" || fail "Ctrl+C after R: the bitmap is not turned: $(peer clipboard)"
press shift+r
press ctrl+shift+c
poll 20 clipboard_has "text: $a_path" || fail "Ctrl+Shift+C: the path is not on the clipboard: $(peer clipboard)"

# Open: the system's dialog, the name typed and Enter.
press ctrl+o
dialog() { D=$(xdotool search --name '^(Open|열기)$' 2>/dev/null | head -n 1); [ -n "$D" ]; }
if poll 20 dialog; then
  xdotool windowfocus "$D" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 20 "$(winpath "$work/other/opened.png")"
  xdotool key Return
  poll 20 title_is '^opened\.png — 300×500' || fail "the dialog did not open the chosen picture: '$(title)'"
else
  fail "Ctrl+O showed no open dialog"
fi
# Back to the folder of four.
press ctrl+o
if poll 20 dialog; then
  xdotool windowfocus "$D" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 20 "$(winpath "$work/pictures/a.jpg")"
  xdotool key Return
fi
poll 20 title_is '^1/4 — a\.jpg' || { echo "FAIL: could not open a.jpg again: '$(title)'"; exit 1; }

# Show in folder: the system's file browser opens the pictures' folder.
press ctrl+e
browser() { E=$(xdotool search --name '^pictures$' 2>/dev/null | head -n 1); [ -n "$E" ]; }
if poll 20 browser; then
  peer close pictures
  poll 20 sh -c "! xdotool search --name '^pictures$' >/dev/null 2>&1" || fail "the folder's window did not close"
else
  fail "Ctrl+E opened no window of the folder"
fi

# Delete, asked: Enter confirms; the next picture comes up and the file lies in the trash.
in_trash_as_was() { cmp -s "$XDG_DATA_HOME/Trash/files/$1" "$work/originals/$1"; }
gone() { [ ! -e "$work/pictures/$1" ]; }
press Delete
poll 20 box || fail "Delete asked nothing"
answer_box Return
poll 20 title_is '^1/3 — b\.jpg' || fail "after deleting a.jpg the title is '$(title)'"
gone a.jpg || fail "a.jpg is still in the folder"
in_trash_as_was a.jpg || fail "a.jpg is not in the trash with its bytes: $(ls "$XDG_DATA_HOME/Trash/files" 2>&1)"

# Delete with "do not ask again" ticked, then a delete that asks nothing.
press Delete
poll 20 box || fail "the second Delete asked nothing"
answer_box alt+n Return
poll 20 title_is '^1/2 — c\.jpg' || fail "after deleting b.jpg the title is '$(title)'"
in_trash_as_was b.jpg || fail "b.jpg is not in the trash with its bytes"
press Delete
poll 20 title_is '^d\.jpg — ' || fail "after deleting c.jpg the title is '$(title)'"
no_box || fail "Delete asked again after \"do not ask again\""
in_trash_as_was c.jpg || fail "c.jpg is not in the trash with its bytes"

# A file held open without delete sharing stays; a box says why.
"$WINE_RUN" "$VESK_FILE_PEER" hold "$(winpath "$work/pictures/d.jpg")" 30 </dev/null >"$work/held" 2>/dev/null &
holder=$!
poll 20 grep -qs held "$work/held" || fail "the other program could not hold d.jpg"
press Delete
if poll 20 box; then
  peer texts '뵹 Vesk' | grep -q '다른 프로그램이 이 파일을 쓰고 있어' ||
    fail "the box does not say the file is in use: $(peer texts '뵹 Vesk')"
  answer_box Return
  poll 10 no_box || fail "the box did not close"
else
  fail "a failed delete said nothing"
fi
[ -e "$work/pictures/d.jpg" ] || fail "d.jpg left its folder although it was held open"
title_is '^d\.jpg — ' || fail "a failed delete changed the title: '$(title)'"
kill "$holder" 2>/dev/null || true
holder=

press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"

# An animated picture on screen moves as any other: the viewer's own reading of its frames does not
# hold it back.
mkdir -p "$work/gif"
convert -delay 10 -size 120x80 'xc:rgb(220,30,30)' 'xc:rgb(30,200,40)' -loop 0 "$work/gif/anim.gif"
cp "$work/gif/anim.gif" "$work/originals/anim.gif"
start_viewer '^anim\.gif — ' --no-settings "$(winpath "$work/gif/anim.gif")" || fail "the viewer did not show anim.gif"
press Delete
poll 20 box || fail "Delete asked nothing"
answer_box Return
gif_gone() { [ ! -e "$work/gif/anim.gif" ]; }
poll 20 gif_gone || fail "the animated picture was not moved: $(peer texts '뵹 Vesk' | tr '\n' ' ')"
in_trash_as_was anim.gif || fail "anim.gif is not in the trash with its bytes"
poll 10 title_is '^뵹 Vesk$' || fail "the window did not become empty: '$(title)'"
press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"

# Where the file has no Recycle Bin (here: the desktop has no data folder for its trash), the
# shell's own warning decides; answered No, the file stays.
export XDG_DATA_HOME="$work/no-such-folder"
start_viewer '^d\.jpg — ' --no-settings "$(winpath "$work/pictures/d.jpg")" || fail "the viewer did not show d.jpg again"
press Delete
poll 20 box || fail "Delete asked nothing"
answer_box Return
warning() { N=$(xdotool search --name '^Confirm file deletion$' 2>/dev/null | head -n 1); [ -n "$N" ]; }
if poll 20 warning; then
  xdotool windowfocus "$N" 2>/dev/null || true
  sleep 0.2
  xdotool key n
  poll 10 sh -c "! xdotool search --name '^Confirm file deletion$' >/dev/null 2>&1" || fail "the warning did not close"
else
  fail "without a Recycle Bin the shell gave no warning"
fi
sleep 1
[ -e "$work/pictures/d.jpg" ] || fail "d.jpg was deleted for good without a Recycle Bin"
title_is '^d\.jpg — ' || fail "a declined delete changed the title: '$(title)'"
press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"

# Started from the picture's own folder with a relative name, as typed in a console: the clipboard
# and the Recycle Bin get the whole path.
export XDG_DATA_HOME="$work/xdg"
viewer_dir="$work/pictures"
start_viewer '^d\.jpg — ' --no-settings d.jpg || fail "the viewer started with the relative name d.jpg did not show it"
viewer_dir=
press ctrl+shift+c
d_path=$(winpath "$work/pictures/d.jpg")
poll 20 clipboard_has "text: $d_path" || fail "Ctrl+Shift+C after a relative start: $(peer clipboard)"
press Delete
poll 20 box || fail "Delete asked nothing"
answer_box Return
poll 20 gone d.jpg || fail "Delete after a relative start left d.jpg: $(peer texts '뵹 Vesk' | tr '\n' ' ')"
in_trash_as_was d.jpg || fail "d.jpg is not in the trash with its bytes"
poll 10 title_is '^뵹 Vesk$' || fail "the window did not become empty: '$(title)'"
# Any window of the viewer's named just the program, other than the emptied main window, is a box.
another_box() { xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | grep -vqx "$W"; }
sleep 1
! another_box || fail "a box came after the delete: $(peer texts '뵹 Vesk' | tr '\n' ' ')"
press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"
[ "$failures" -eq 0 ] || exit 1
echo "file commands: ok"
