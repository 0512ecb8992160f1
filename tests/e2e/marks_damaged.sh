#!/bin/sh
# Marks given with real keys (xdotool) to every JPEG, TIFF and camera RAW file of the damaged-picture
# set (scripts/make_damaged_pictures.sh), in a copy of it: Ctrl+4 on each, a box that says why closed
# with Enter, then the next. The viewer must live through all of it, and every file is either byte
# for byte as it was or carries the new rating with its coded picture as it was (a JPEG's bytes from
# its first frame header on; a TIFF's bytes but the header's directory offset, the rest appended); a
# RAW file is never changed, its sidecar takes the mark. Every wait is bounded.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work="$VESK_BUILD_DIR/marks_damaged"
rm -rf "$work"
mkdir -p "$work/pictures" "$work/originals"
for f in "$VESK_DAMAGED_PICTURES"/*.jpg "$VESK_DAMAGED_PICTURES"/*.tif "$VESK_DAMAGED_PICTURES"/*.dng; do
  [ -e "$f" ] && cp "$f" "$work/pictures/"
done
cp "$work/pictures/"* "$work/originals/"
# A camera RAW beside a JPEG of its name is one entry with it (the set has empty.dng and empty.jpg).
pairs=$(cd "$work/pictures" && for f in *.dng; do [ -e "${f%.dng}.jpg" ] && echo "$f"; done | wc -l)
count=$(($(ls "$work/pictures" | wc -l) - pairs))
first=$(ls "$work/pictures" | head -n 1)
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

. "$(dirname "$0")/support/interactive.sh"
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT
start_viewer "^1/$count — " --no-settings "$(winpath "$work/pictures/$first")" ||
  { echo "FAIL: the viewer's window never showed 1/$count"; exit 1; }
title() { xdotool getwindowname "$W" 2>/dev/null; }
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$1"; }
box() { B=$(xdotool search --all --pid "$pid" --name '^뵹 Vesk$' 2>/dev/null | head -n 1); [ -n "$B" ]; }
marked_or_box() { box || title | grep -q '★★★★☆'; }
at() { title | grep -q "^\\(열 수 없음: \\)\\?$1/$count — "; }
boxes=0
i=1
while [ "$i" -le "$count" ]; do
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: the viewer ended at picture $i: $(ls "$work/pictures" | sed -n "${i}p")"; exit 1; }
  press ctrl+4
  poll 2 marked_or_box || true
  if box; then
    boxes=$((boxes + 1))
    xdotool windowfocus "$B" 2>/dev/null || true
    xdotool key Return
    poll 5 sh -c "! xdotool search --all --pid $pid --name '^뵹 Vesk\$' >/dev/null 2>&1" || true
  fi
  i=$((i + 1))
  [ "$i" -le "$count" ] || break
  press Right
  poll 10 at "$i" || echo "note: the title did not reach $i/$count: '$(title)'"
done
kill -0 "$pid" 2>/dev/null || { echo "FAIL: the viewer did not live through the marks"; exit 1; }
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

# Every file as it was, or marked with its picture kept.
python3 - "$work/pictures" "$work/originals" <<'PY'
import os, re, subprocess, sys
pictures, originals = sys.argv[1], sys.argv[2]
def frame(b):
    p = 2
    while p + 4 <= len(b):
        if b[p] != 0xFF: p += 1; continue
        m = b[p + 1]
        if m == 0xFF: p += 1; continue
        if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC): return p
        p += 2 + (b[p + 2] << 8 | b[p + 3])
    return None
def rating(path):
    out = subprocess.run(['exiftool', '-s3', '-XMP:Rating', path], capture_output=True, text=True).stdout.strip()
    return out
bad = 0
changed = 0
for name in sorted(os.listdir(originals)):
    old = open(os.path.join(originals, name), 'rb').read()
    new = open(os.path.join(pictures, name), 'rb').read()
    if old == new: continue
    changed += 1
    why = None
    if name.endswith('.dng'):
        why = 'the RAW file itself was written'
    elif name.endswith('.jpg'):
        a, b = frame(old), frame(new)
        if a is None or b is None or old[a:] != new[b:]: why = 'the coded picture changed'
    elif name.endswith('.tif'):
        if len(new) < len(old) or new[:4] != old[:4] or new[8:len(old)] != old[8:]: why = 'data before the appended part changed'
    if why is None and rating(os.path.join(pictures, name)) != '4':
        why = 'written, but exiftool reads no rating 4'
    if why:
        bad += 1
        print('FAIL: %s: %s' % (name, why))
sidecars = [n for n in os.listdir(pictures) if n.endswith('.xmp')]
for n in sidecars:
    if rating(os.path.join(pictures, n)) != '4':
        bad += 1
        print('FAIL: sidecar %s reads no rating 4' % n)
print('marked: %d files changed, %d sidecars, %d faults' % (changed, len(sidecars), bad))
sys.exit(1 if bad else 0)
PY
echo "marks over the damaged set: $count files, $boxes boxes"
