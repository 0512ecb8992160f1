#!/bin/sh
# Ratings and rejects given with real keys (xdotool) to a running viewer, read back by exiftool:
# - Ctrl+4 on a JPEG writes XMP:Rating 4, EXIF:Rating 4 and EXIF:RatingPercent 75, and the title
#   shows ★★★★☆; X writes XMP:Rating −1 and the title says 거부; the coded picture (from the first
#   frame header to the end) is byte for byte as it was;
# - a JPEG rated by exiftool beforehand shows its stars; a TIFF takes its rating; a camera RAW file's
#   rating lands in its sidecar and the RAW file is byte for byte as it was;
# - a read-only file, a file another program holds open with no sharing, and a file on a full disk
#   (a small tmpfs, where this machine allows mounting one) each give a box that says why, and
#   leave the file byte for byte as it was, with no temporary file left beside it;
# - R twice then Ctrl+S on a JPEG tagged orientation 6 writes orientation 8 (6 turned twice more),
#   keeps the coded picture and the picture on screen as they were, and a new start shows it turned
#   once by the file, not again by the user's turns; on a PNG, Ctrl+S says the turn cannot be saved.
# Every wait is bounded; the viewer and the other program are killed if the script ends early.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work="$VESK_BUILD_DIR/marks"
[ ! -d "$work/full" ] || umount "$work/full" 2>/dev/null || true
rm -rf "$work"
mkdir -p "$work/pictures" "$work/originals" "$work/full"
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
pictures=$work/pictures
convert -size 640x400 'xc:rgb(220,30,30)' -quality 90 "$pictures/a.jpg"
exiftool -q -overwrite_original -Orientation#=1 -Make=Vesk "$pictures/a.jpg"
convert -size 640x400 'xc:rgb(30,200,40)' -quality 90 "$pictures/b.jpg"
exiftool -q -overwrite_original -XMP:Rating=3 "$pictures/b.jpg"
convert -size 320x200 'xc:rgb(30,40,220)' "$pictures/c.tif"
cp "$VESK_TEST_PICTURES/raw-preview-full.dng" "$pictures/d.dng"
convert -size 640x400 'xc:rgb(230,220,40)' -quality 90 "$pictures/e.jpg"
convert -size 640x400 'xc:rgb(200,200,200)' -quality 90 "$pictures/f.jpg"
chmod a-w "$pictures/e.jpg"
cp -p "$pictures/"* "$work/originals/"

# The bytes of a JPEG from its first frame header to the end, as a digest.
coded() {
  python3 - "$1" <<'PY'
import hashlib, sys
b = open(sys.argv[1], 'rb').read()
p = 2
while p + 4 <= len(b):
    if b[p] != 0xFF: p += 1; continue
    m = b[p + 1]
    if m == 0xFF: p += 1; continue
    if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC): break
    p += 2 + (b[p + 2] << 8 | b[p + 3])
print(hashlib.sha256(b[p:]).hexdigest())
PY
}
tag() { exiftool -s3 -"$1" "$2" 2>/dev/null; }
tag_is() { [ "$(tag "$1" "$2")" = "$3" ]; }
same() { cmp -s "$pictures/$1" "$work/originals/$1"; }
no_temporary() { ! ls -a "$1" | grep -q 'vesk-tmp'; }

. "$(dirname "$0")/support/interactive.sh"
pid=
holder=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; [ -z "$holder" ] || kill "$holder" 2>/dev/null || true; umount "$work/full" 2>/dev/null || true' EXIT

start_viewer '^1/6 — a\.jpg' --no-settings "$(winpath "$pictures/a.jpg")" ||
  { echo "FAIL: the viewer's window never showed 1/6 — a.jpg"; exit 1; }
title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$1"; }
box() { B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
no_box() { ! box; }
peer() { "$WINE_RUN" "$VESK_FILE_PEER" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
box_says() { peer texts '뵹 Vesk' | grep -Fq "$1"; }
# A box that says `text` comes up for the file on screen; it is closed with Enter.
expect_box() {
  if poll 20 box; then
    box_says "$1" || fail "$2: the box says '$(peer texts '뵹 Vesk' | tr '\n' ' ')'"
    xdotool windowfocus "$B" 2>/dev/null || true
    sleep 0.2
    xdotool key Return
    poll 10 no_box || fail "$2: the box did not close"
  else
    fail "$2: no box came up"
  fi
}

# Four stars, then a reject, on a JPEG with an EXIF block of its own.
a_coded=$(coded "$pictures/a.jpg")
press ctrl+4
poll 20 tag_is XMP:Rating "$pictures/a.jpg" 4 || fail "Ctrl+4: XMP:Rating is '$(tag XMP:Rating "$pictures/a.jpg")'"
tag_is EXIF:Rating "$pictures/a.jpg" 4 || fail "Ctrl+4: EXIF:Rating is '$(tag EXIF:Rating "$pictures/a.jpg")'"
tag_is EXIF:RatingPercent "$pictures/a.jpg" 75 || fail "Ctrl+4: EXIF:RatingPercent is '$(tag EXIF:RatingPercent "$pictures/a.jpg")'"
tag_is EXIF:Make "$pictures/a.jpg" Vesk || fail "Ctrl+4: the EXIF block lost its other tags"
[ "$(coded "$pictures/a.jpg")" = "$a_coded" ] || fail "Ctrl+4: the coded picture changed"
poll 10 title_is '^1/6 — a\.jpg — ★★★★☆ — 640×400' || fail "Ctrl+4: the title is '$(title)'"
press x
poll 20 tag_is XMP:Rating "$pictures/a.jpg" -1 || fail "X: XMP:Rating is '$(tag XMP:Rating "$pictures/a.jpg")'"
[ "$(coded "$pictures/a.jpg")" = "$a_coded" ] || fail "X: the coded picture changed"
poll 10 title_is '^1/6 — a\.jpg — 거부 — ' || fail "X: the title is '$(title)'"
no_temporary "$pictures" || fail "a temporary file was left: $(ls -a "$pictures")"

# A rating another program wrote is shown.
press Right
poll 20 title_is '^2/6 — b\.jpg — ★★★☆☆ — ' || fail "b.jpg rated 3 by exiftool: the title is '$(title)'"

# A TIFF, then a camera RAW file: its sidecar takes the mark.
press Right
poll 20 title_is '^3/6 — c\.tif' || fail "no c.tif: '$(title)'"
press ctrl+2
poll 20 tag_is XMP:Rating "$pictures/c.tif" 2 || fail "Ctrl+2 on a TIFF: XMP:Rating is '$(tag XMP:Rating "$pictures/c.tif")'"
tag_is EXIF:RatingPercent "$pictures/c.tif" 25 || fail "Ctrl+2 on a TIFF: RatingPercent is '$(tag EXIF:RatingPercent "$pictures/c.tif")'"
press Right
poll 20 title_is '^4/6 — d\.dng' || fail "no d.dng: '$(title)'"
press ctrl+5
poll 20 tag_is XMP:Rating "$pictures/d.xmp" 5 || fail "Ctrl+5 on a RAW file: the sidecar says '$(tag XMP:Rating "$pictures/d.xmp")'"
same d.dng || fail "Ctrl+5 changed the RAW file itself"
poll 10 title_is '^4/6 — d\.dng — ★★★★★' || fail "Ctrl+5 on a RAW file: the title is '$(title)'"

# A read-only file, then one another program holds with no sharing.
press Right
poll 20 title_is '^5/6 — e\.jpg' || fail "no e.jpg: '$(title)'"
press ctrl+3
expect_box '읽기 전용' "a read-only file"
same e.jpg || fail "the read-only file changed"
press Right
poll 20 title_is '^6/6 — f\.jpg' || fail "no f.jpg: '$(title)'"
"$WINE_RUN" "$VESK_FILE_PEER" lock "$(winpath "$pictures/f.jpg")" 30 </dev/null >"$work/held" 2>/dev/null &
holder=$!
poll 20 grep -qs held "$work/held" || fail "the other program could not lock f.jpg"
press ctrl+3
expect_box '다른 프로그램이 이 파일을 쓰고 있어' "a locked file"
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
holder=
same f.jpg || fail "the locked file changed"
no_temporary "$pictures" || fail "a temporary file was left: $(ls -a "$pictures")"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

# The turn saved: orientation 6 and two more quarter turns are orientation 8.
mkdir -p "$work/turns"
convert -size 640x400 'xc:rgb(90,160,200)' -quality 90 "$work/turns/t.jpg"
exiftool -q -overwrite_original -Orientation#=6 "$work/turns/t.jpg"
convert -size 640x400 'xc:rgb(160,90,200)' "$work/turns/u.png"
t_coded=$(coded "$work/turns/t.jpg")
start_viewer '^1/2 — t\.jpg — 400×640' --no-settings "$(winpath "$work/turns/t.jpg")" ||
  fail "the viewer did not show t.jpg turned by its orientation"
if [ -n "$pid" ]; then
  press r
  press r
  poll 10 title_is '^1/2 — t\.jpg — 400×640' || fail "R twice: '$(title)'"
  press ctrl+s
  poll 20 tag_is Orientation# "$work/turns/t.jpg" 8 || fail "Ctrl+S: the orientation is '$(tag Orientation# "$work/turns/t.jpg")'"
  [ "$(coded "$work/turns/t.jpg")" = "$t_coded" ] || fail "Ctrl+S: the coded picture changed"
  sleep 1
  title_is '^1/2 — t\.jpg — 400×640' || fail "after Ctrl+S the picture on screen changed: '$(title)'"
  press Right
  poll 20 title_is '^2/2 — u\.png' || fail "no u.png: '$(title)'"
  press r
  press ctrl+s
  expect_box '방향을 적을 자리가 없습니다' "Ctrl+S on a PNG"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  start_viewer '^1/2 — t\.jpg' --no-settings "$(winpath "$work/turns/t.jpg")" || fail "the viewer did not start again on t.jpg"
  if [ -n "$pid" ]; then
    poll 10 title_is '^1/2 — t\.jpg — 400×640' || fail "a new start shows t.jpg as '$(title)', not turned once"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  fi
fi

# A full disk: a folder of 400 KB holding a picture and filler up to its last few kilobytes.
if mount -t tmpfs -o size=400k tmpfs "$work/full" 2>/dev/null; then
  convert -size 300x200 'xc:rgb(120,60,200)' -quality 90 "$work/full/g.jpg"
  cp "$work/full/g.jpg" "$work/originals/g.jpg"
  dd if=/dev/zero of="$work/full/filler" bs=1k count=1000 2>/dev/null || true
  start_viewer '^g\.jpg' --no-settings "$(winpath "$work/full/g.jpg")" || fail "the viewer did not open g.jpg"
  if [ -n "$pid" ]; then
    press ctrl+4
    expect_box '디스크에 빈 자리가 없어' "a full disk"
    cmp -s "$work/full/g.jpg" "$work/originals/g.jpg" || fail "the file on the full disk changed"
    no_temporary "$work/full" || fail "a temporary file was left on the full disk: $(ls -a "$work/full")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  fi
  umount "$work/full" 2>/dev/null || true
else
  echo "skip: no small file system can be mounted here; the full disk is shown by the window test of the write's seam"
fi

[ "$failures" -eq 0 ] || exit 1
echo "marks: all passed"
