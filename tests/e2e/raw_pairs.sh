#!/bin/sh
# A camera's RAW+JPEG pairs in a real folder, driven by real X input (xdotool): each pair is one
# entry (the count in the title counts it once), its JPEG is shown and the title marks the pair;
# Delete asks whether both files go (Enter) or only the JPEG (Alt+J). Only the JPEG: it lies in the
# desktop's trash (Wine's Recycle Bin), the RAW stays and comes up as an entry of its own. Both
# (with "do not ask again" ticked): both lie in the trash with their bytes. A JPEG copied back
# beside the RAW on screen joins it again, and a Delete that no longer asks moves both.
# The RAW files are TIFF-based with a JPEG preview (scripts/make_camera_raw.sh). Every wait is
# bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as --render
# software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work="$VESK_BUILD_DIR/raw_pairs"
rm -rf "$work"
mkdir -p "$work/pictures" "$work/originals" "$work/xdg"
# The viewer's process finds the desktop's trash here (Wine's Recycle Bin).
export XDG_DATA_HOME="$work/xdg"
o=$work/originals
convert -size 640x400 'xc:rgb(220,30,30)' -quality 90 "$o/IMG_1.JPG"
convert -size 640x400 'xc:rgb(30,200,40)' -quality 90 "$o/IMG_2.JPG"
convert -size 640x400 'xc:rgb(230,220,40)' -quality 90 "$o/IMG_3.JPG"
convert -size 400x300 'xc:rgb(30,40,220)' -quality 90 "$work/preview.jpg"
"$VESK_SOURCE_DIR/scripts/make_camera_raw.sh" "$o/IMG_1.CR2" "$work/preview.jpg"
cp "$o/IMG_1.CR2" "$o/img_3.nef"  # the stem compared as the file system does, without letter case
cp "$o/"* "$work/pictures/"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

. "$(dirname "$0")/support/interactive.sh"
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

start_viewer '^1/3 — IMG_1\.JPG \(RAW\+JPEG\) — 640×400' --no-settings "$(winpath "$work/pictures")" ||
  { echo "FAIL: the viewer's window never showed 1/3 — IMG_1.JPG (RAW+JPEG) — 640×400"; exit 1; }
title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$1"; }
box() { B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
no_box() { ! box; }
answer_box() { xdotool windowfocus "$B" 2>/dev/null || true; sleep 0.2; xdotool key "$@"; }
peer() { "$WINE_RUN" "$VESK_FILE_PEER" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
in_trash_as_was() { cmp -s "$XDG_DATA_HOME/Trash/files/$1" "$o/$1"; }
gone() { [ ! -e "$work/pictures/$1" ]; }
here() { [ -e "$work/pictures/$1" ]; }

# Only the JPEG: the RAW stays and is shown as an entry of its own, the count one more.
press Delete
poll 20 box || fail "Delete on the pair asked nothing"
texts=$(peer texts '뵹 Vesk' | tr '\n' ' ')
case $texts in
  *IMG_1.JPG*IMG_1.CR2*) ;;
  *) fail "the question does not name both files: $texts" ;;
esac
answer_box alt+j
poll 20 title_is '^1/3 — IMG_1\.CR2 — ' || fail "after deleting only the JPEG the title is '$(title)'"
poll 10 gone IMG_1.JPG || fail "IMG_1.JPG is still in the folder"
in_trash_as_was IMG_1.JPG || fail "IMG_1.JPG is not in the trash with its bytes: $(ls "$XDG_DATA_HOME/Trash/files" 2>&1)"
here IMG_1.CR2 || fail "the RAW left with its JPEG"

# The next entries: a JPEG alone, then a pair whose RAW's name differs in letter case.
press Right
poll 20 title_is '^2/3 — IMG_2\.JPG — 640×400' || fail "Right did not show IMG_2.JPG: '$(title)'"
press Right
poll 20 title_is '^3/3 — IMG_3\.JPG \(RAW\+JPEG\) — ' || fail "Right did not show the pair IMG_3: '$(title)'"

# Both (Enter, with "do not ask again"): both files in the trash, the next entry up.
press Delete
poll 20 box || fail "Delete on the second pair asked nothing"
answer_box alt+n Return
poll 20 title_is '^1/2 — IMG_1\.CR2 — ' || fail "after deleting the pair IMG_3 the title is '$(title)'"
poll 10 gone IMG_3.JPG || fail "IMG_3.JPG is still in the folder"
gone img_3.nef || fail "img_3.nef is still in the folder"
in_trash_as_was IMG_3.JPG || fail "IMG_3.JPG is not in the trash with its bytes"
in_trash_as_was img_3.nef || fail "img_3.nef is not in the trash with its bytes"

# The JPEG copied back beside the RAW on screen: the pair is one entry again, its JPEG shown.
cp "$o/IMG_1.JPG" "$work/pictures/IMG_1.JPG"
poll 20 title_is '^1/2 — IMG_1\.JPG \(RAW\+JPEG\) — 640×400' ||
  fail "the JPEG written beside the RAW did not join it: '$(title)'"

# The question is off now: Delete moves both at once.
press Delete
poll 20 title_is '^IMG_2\.JPG — ' || fail "after deleting the pair IMG_1 the title is '$(title)'"
no_box || fail "Delete asked again after \"do not ask again\""
gone IMG_1.JPG || fail "IMG_1.JPG is still in the folder"
gone IMG_1.CR2 || fail "IMG_1.CR2 is still in the folder"
in_trash_as_was IMG_1.CR2 || fail "IMG_1.CR2 is not in the trash with its bytes"

press Escape
poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"
[ "$failures" -eq 0 ] || exit 1
echo "raw pairs: ok"
