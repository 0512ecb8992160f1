#!/bin/sh
# Narrowing by marks, the sweep of the rejects and the undo of marks and pairs in a running viewer,
# driven by real X input (xdotool), the files read back by exiftool and cmp:
# - Shift+3 over a folder rated by exiftool: only the pictures of three stars or more come up as
#   Right flips (wrapping among them), the title counts them ("1/3 — … — ★3 이상"); Shift+0 shows
#   the whole folder again at the picture on screen; the right-click menu's ★3 row does as Shift+3;
# - Ctrl+Delete, with two rejects (one given by X in the run): one box says how many, Enter sends
#   both to the desktop's trash (Wine's Recycle Bin); one Ctrl+Z brings both back with identical
#   bytes and the trash no longer holds them; with no reject left, Ctrl+Delete says so in the title;
# - a RAW+JPEG pair: Ctrl+4 writes the JPEG's XMP:Rating and the RAW's sidecar, one Ctrl+Z puts
#   both marks back; M moves both files into the target folder, one Ctrl+Z brings both back.
# Every wait is bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as
# --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work="$VESK_BUILD_DIR/narrow_and_sweep"
rm -rf "$work"
mkdir -p "$work/pictures" "$work/originals" "$work/pair" "$work/keep" "$work/xdg"
export XDG_DATA_HOME="$work/xdg"
trash="$XDG_DATA_HOME/Trash"
p=$work/pictures
n=0
for colour in 'rgb(220,30,30)' 'rgb(30,200,40)' 'rgb(30,40,220)' 'rgb(230,220,40)' 'rgb(200,40,200)' 'rgb(40,200,200)'; do
  n=$((n + 1))
  name=$(printf '%s' abcdef | cut -c "$n")
  convert -size 640x400 "xc:$colour" -quality 90 "$p/$name.jpg"
done
# b 3, c 1, d 5, e rejected, f 4; a unrated.
exiftool -q -overwrite_original -XMP:Rating=3 "$p/b.jpg"
exiftool -q -overwrite_original -XMP:Rating=1 "$p/c.jpg"
exiftool -q -overwrite_original -XMP:Rating=5 "$p/d.jpg"
exiftool -q -overwrite_original -XMP:Rating=-1 "$p/e.jpg"
exiftool -q -overwrite_original -XMP:Rating=4 "$p/f.jpg"
convert -size 640x400 'xc:rgb(120,120,60)' -quality 90 "$work/pair/IMG_7.JPG"
exiftool -q -overwrite_original -XMP:Rating=2 "$work/pair/IMG_7.JPG"
convert -size 400x300 'xc:rgb(30,40,220)' -quality 90 "$work/preview.jpg"
"$VESK_SOURCE_DIR/scripts/make_camera_raw.sh" "$work/pair/IMG_7.CR2" "$work/preview.jpg"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

. "$(dirname "$0")/support/interactive.sh"
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT
title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$1"; }
box() { B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
no_box() { ! box; }
answer_box() { xdotool windowfocus "$B" 2>/dev/null || true; sleep 0.2; xdotool key "$@"; }
tag() { exiftool -s3 -"$1" "$2" 2>/dev/null; }
tag_is() { [ "$(tag "$1" "$2")" = "$3" ]; }
here() { [ -e "$1" ]; }
gone() { [ ! -e "$1" ]; }
quit() {
  press Escape
  poll 20 sh -c "! kill -0 $pid 2>/dev/null" || fail "Esc did not quit"
  pid=
}

start_viewer '^1/6 — a\.jpg' --no-settings "$(winpath "$p")" ||
  { echo "FAIL: the viewer's window never showed 1/6 — a.jpg"; exit 1; }

# Shift+3: a.jpg (unrated) gives way to the first picture of three stars or more.
press shift+3
poll 20 title_is '^1/3 — b\.jpg — ★★★☆☆ — .* — ★3 이상 — ' || fail "Shift+3: the title is '$(title)'"
press Right
poll 20 title_is '^2/3 — d\.jpg — ★★★★★ — ' || fail "Shift+3 then Right: the title is '$(title)'"
press Right
poll 20 title_is '^3/3 — f\.jpg — ★★★★☆ — ' || fail "Shift+3, Right twice: the title is '$(title)'"
press Right
poll 20 title_is '^1/3 — b\.jpg — ' || fail "Right from the last narrowed picture did not wrap to b.jpg: '$(title)'"
press shift+0
poll 20 title_is '^2/6 — b\.jpg — ★★★☆☆ — 640×400 — [0-9]+% — 뵹 Vesk$' || fail "Shift+0: the title is '$(title)'"
# The right-click menu's "좁혀 보기" submenu, after the orders' one: its ★3 row narrows as Shift+3
# does, the picture on screen kept since it passes.
set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool mousemove $(($1 + 120)) $(($2 + 120)) click 3
sleep 0.5
xdotool key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Right Down Down Down Return
poll 20 title_is '^1/3 — b\.jpg — .* — ★3 이상 — ' || fail "the menu's ★3 row: the title is '$(title)'"
press shift+0
poll 20 title_is '^2/6 — b\.jpg — ' || fail "Shift+0 after the menu: the title is '$(title)'"

# A reject given here (a.jpg), then the sweep: one box with the count, both files to the trash.
press Left
poll 20 title_is '^1/6 — a\.jpg — ' || fail "Left did not show a.jpg: '$(title)'"
press x
poll 20 tag_is XMP:Rating "$p/a.jpg" -1 || fail "X did not reject a.jpg: '$(tag XMP:Rating "$p/a.jpg")'"
poll 10 title_is '^1/6 — a\.jpg — 거부 — ' || fail "X: the title is '$(title)'"
cp -p "$p/a.jpg" "$p/e.jpg" "$work/originals/"
press ctrl+Delete
if poll 20 box; then
  texts=$("$WINE_RUN" "$VESK_FILE_PEER" texts '뵹 Vesk' </dev/null 2>/dev/null | tr -d '\r' | tr '\n' ' ')
  case $texts in
    *'사진 2장'*) ;;
    *) fail "the sweep's question does not say two pictures: $texts" ;;
  esac
  answer_box Return
else
  fail "Ctrl+Delete asked nothing"
fi
poll 20 gone "$p/a.jpg" || fail "the sweep left a.jpg"
poll 20 gone "$p/e.jpg" || fail "the sweep left e.jpg"
cmp -s "$trash/files/a.jpg" "$work/originals/a.jpg" && cmp -s "$trash/files/e.jpg" "$work/originals/e.jpg" ||
  fail "the trash does not hold both rejects with their bytes: $(ls "$trash/files" 2>&1)"
poll 10 title_is '^[0-9]/4 — ' || fail "after the sweep the title is '$(title)'"
press ctrl+z
poll 20 here "$p/a.jpg" || fail "Ctrl+Z did not bring a.jpg back"
poll 20 here "$p/e.jpg" || fail "one Ctrl+Z did not bring e.jpg back with a.jpg"
cmp -s "$p/a.jpg" "$work/originals/a.jpg" && cmp -s "$p/e.jpg" "$work/originals/e.jpg" ||
  fail "the swept files came back with other bytes"
gone "$trash/files/a.jpg" && gone "$trash/files/e.jpg" || fail "the trash still holds them: $(ls "$trash/files" 2>&1)"
poll 10 title_is '/6 — ' || fail "after undoing the sweep the title is '$(title)'"
# The mark given by X is the next step back: a.jpg unrated again, and no reject but e.jpg's.
press ctrl+z
poll 20 sh -c "[ \"\$(exiftool -s3 -XMP:Rating '$p/a.jpg' 2>/dev/null)\" != -1 ]" ||
  fail "Ctrl+Z did not take back the reject of a.jpg: '$(tag XMP:Rating "$p/a.jpg")'"
exiftool -q -overwrite_original -XMP:Rating=2 "$p/e.jpg"
sleep 1
press ctrl+Delete
poll 20 title_is '^거부 표시한 사진이 없음 — ' || fail "Ctrl+Delete with no reject: the title is '$(title)'"
no_box || fail "Ctrl+Delete with no reject showed a box"
quit

# A pair: the mark goes into the JPEG and the RAW's sidecar, and comes back from both with one Ctrl+Z.
cp -p "$work/pair/"* "$work/originals/"
start_viewer '^IMG_7\.JPG \(RAW\+JPEG\) — ' --no-settings --move-target "$(winpath "$work/keep")" \
  "$(winpath "$work/pair")" || fail "the viewer did not show the pair IMG_7"
if [ -n "$pid" ]; then
  press ctrl+4
  poll 20 tag_is XMP:Rating "$work/pair/IMG_7.JPG" 4 || fail "Ctrl+4 on a pair: the JPEG says '$(tag XMP:Rating "$work/pair/IMG_7.JPG")'"
  poll 20 tag_is XMP:Rating "$work/pair/IMG_7.xmp" 4 || fail "Ctrl+4 on a pair: the sidecar says '$(tag XMP:Rating "$work/pair/IMG_7.xmp")'"
  cmp -s "$work/pair/IMG_7.CR2" "$work/originals/IMG_7.CR2" || fail "Ctrl+4 changed the RAW file itself"
  press ctrl+z
  poll 20 tag_is XMP:Rating "$work/pair/IMG_7.JPG" 2 || fail "Ctrl+Z on a pair's mark: the JPEG says '$(tag XMP:Rating "$work/pair/IMG_7.JPG")'"
  poll 20 sh -c "[ \"\$(exiftool -s3 -XMP:Rating '$work/pair/IMG_7.xmp' 2>/dev/null)\" != 4 ]" ||
    fail "Ctrl+Z on a pair's mark: the sidecar still says 4"
  poll 10 title_is '^되돌림: 별점을 전으로 — IMG_7\.JPG — IMG_7\.JPG \(RAW\+JPEG\) — ★★☆☆☆ — ' ||
    fail "after undoing the pair's mark the title is '$(title)'"
  cp -p "$work/pair/IMG_7.JPG" "$work/originals/IMG_7.JPG"
  press m
  poll 20 gone "$work/pair/IMG_7.JPG" || fail "M left the pair's JPEG"
  poll 20 gone "$work/pair/IMG_7.CR2" || fail "M left the pair's RAW"
  here "$work/keep/IMG_7.JPG" && here "$work/keep/IMG_7.CR2" || fail "the pair is not in the target: $(ls "$work/keep" | tr '\n' ' ')"
  press ctrl+z
  poll 20 here "$work/pair/IMG_7.JPG" || fail "Ctrl+Z did not move the pair's JPEG back"
  poll 20 here "$work/pair/IMG_7.CR2" || fail "one Ctrl+Z did not move the pair's RAW back with its JPEG"
  cmp -s "$work/pair/IMG_7.JPG" "$work/originals/IMG_7.JPG" && cmp -s "$work/pair/IMG_7.CR2" "$work/originals/IMG_7.CR2" ||
    fail "the pair came back with other bytes"
  gone "$work/keep/IMG_7.JPG" && gone "$work/keep/IMG_7.CR2" || fail "the target still holds: $(ls "$work/keep" | tr '\n' ' ')"
  poll 20 title_is '^되돌림: 제자리로 옮김 — IMG_7\.JPG — IMG_7\.JPG \(RAW\+JPEG\) — ' || fail "after undoing the pair's move the title is '$(title)'"
  quit
fi
[ "$failures" -eq 0 ] || exit 1
echo "narrow and sweep: ok"
