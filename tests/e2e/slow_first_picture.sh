#!/bin/sh
# A first picture that takes seconds to decode (a progressive 10000 × 10000 JPEG of one colour,
# drawn here by ImageMagick) does not keep the window away:
# - the window comes up before the picture, titled "불러오는 중" with the picture's place still the
#   window's background (the message saying which file it opens is drawn there), then the picture
#   replaces it; the --timing report marks the early show apart from the first picture's "present",
#   which still comes with the picture (the figures are printed, not asserted), and
#   --exit-after-first-frame ends the run after the picture's frame, not the message's;
# - so does a first picture whose format holds no preview of its own (a 10000 × 10000 PNG): no
#   preview is asked of its codec on the window's thread, which under Wine decodes the whole picture;
# - a second start of the PNG, where Esc is pressed while the message is up, ends with code 0 before
#   the picture could have been decoded (well before the first start showed it), and the settings are
#   saved beside its executable as on any close.
# Every wait is bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as
# --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
. "$(dirname "$0")/support/interactive.sh"

work="$VESK_BUILD_DIR/slow_first_picture"
rm -rf "$work"
mkdir -p "$work/program"
# Drawn once per build folder and kept: it takes seconds.
drawn="$VESK_BUILD_DIR/fixtures/slow_first"
if [ ! -s "$drawn/huge.jpg" ]; then
  mkdir -p "$drawn"
  convert -size 10000x10000 'xc:rgb(30,130,230)' -strip -interlace Plane -quality 90 "$drawn/drawing$$.jpg"
  mv "$drawn/drawing$$.jpg" "$drawn/huge.jpg"
fi
if [ ! -s "$drawn/png/huge.png" ]; then
  mkdir -p "$drawn/png"
  convert -size 10000x10000 'gradient:rgb(30,130,230)-rgb(30,130,200)' "$drawn/png/drawing$$.png"
  mv "$drawn/png/drawing$$.png" "$drawn/png/huge.png"
fi
picture=$(printf 'Z:%s' "$drawn/huge.jpg" | tr / '\\')
png=$(printf 'Z:%s' "$drawn/png/huge.png" | tr / '\\')

pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

now() { date +%s.%N; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
title() { xdotool getwindowname "$W" 2>/dev/null || true; }
opening() { title | grep -q "^huge\\.${1:-jpg} — 불러오는 중 — "; }
showing_picture() { title | grep -q "^huge\\.${1:-jpg} — 10000×10000 — "; }
visible() { xwininfo -id "$W" 2>/dev/null | grep -q 'IsViewable'; }
gone() { ! kill -0 "$pid" 2>/dev/null; }
# The colour 100 pixels below the window's centre: inside the fitted picture, clear of the message's
# one line of text at the centre.
probe() {
  set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p') \
         $(xdotool getwindowgeometry "$W" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  import -window root -crop "1x1+$(($1 + $3 / 2))+$(($2 + $4 / 2 + 100))" txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}
near() {  # near <r> <g> <b>: the probe is within 40 of that colour in every channel
  probe | awk -v r="$1" -v g="$2" -v b="$3" \
    'function d(x, y) { return x > y ? x - y : y - x } { exit !(d($1, r) <= 40 && d($2, g) <= 40 && d($3, b) <= 40) }'
}
background() { near 28 28 31; }
# Light pixels in a band 40 pixels high across the window's middle: the message's line of text.
text_in_middle() {
  set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p') \
         $(xdotool getwindowgeometry "$W" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  import -window root -crop "${3}x40+$1+$(($2 + $4 / 2 - 10))" txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '$1 > 150 && $2 > 150 && $3 > 150 { n++ } END { exit !(n > 20) }'
}
# early <shown> <picture> <what>: the window came in the first half of the wait for its picture (the
# half second itself is the report's figure, never asserted).
early() {
  awk -v s="${1:-999}" -v p="$2" 'BEGIN { exit !(s < p / 2) }' ||
    fail "$3: the window was shown only after ${1:-?} s, its picture after $2 s"
}
the_picture() { near 30 130 230; }

# --- The window before the picture, then the picture ---------------------------------------------
viewer_out="$work/timing.txt"
started=$(now)
start_viewer '^huge\.jpg — ' --no-settings --timing "$picture" ||
  { echo "FAIL: the viewer's window never came for huge.jpg"; exit 1; }
if poll 20 visible; then
  shown_after=$(seconds_since "$started")
  if opening; then
    background || fail "while the title says it is opening, the picture's place is not the background: $(probe)"
    poll 5 text_in_middle || fail "while the title says it is opening, no message is drawn across the window's middle"
  else
    fail "the window was shown with '$(title)', not saying that it opens huge.jpg"
  fi
else
  fail "the window was never shown while its first picture decoded (title '$(title)')"
fi
poll 30 showing_picture || fail "the picture never replaced the message: title '$(title)'"
picture_after=$(seconds_since "$started")
poll 10 the_picture || fail "the title names the picture but the screen shows $(probe)"
xdotool windowfocus "$W" 2>/dev/null || true
xdotool key Escape
poll 10 gone || fail "Esc did not end the viewer showing its picture"
wait "$pid" || fail "the viewer's exit code was $? after Esc"
pid=
viewer_out=
echo "seen from outside: window shown after ${shown_after:-?} s, picture after $picture_after s"
early "${shown_after:-}" "$picture_after" "the JPEG"
grep -E '^  (early-show|open|present) ' "$work/timing.txt" || true
grep -q '^  early-show ' "$work/timing.txt" || fail "the report has no early-show mark: $(cat "$work/timing.txt")"
# The first picture's present is the picture's frame, not the early show's.
present_ms=$(sed -n 's/^  present .*(누적 \([0-9.]*\)).*/\1/p' "$work/timing.txt")
early_ms=$(sed -n 's/^  early-show .*(누적 \([0-9.]*\)).*/\1/p' "$work/timing.txt")
[ -n "$present_ms" ] && awk -v p="$present_ms" -v e="${early_ms:-0}" 'BEGIN { exit !(p > e) }' ||
  fail "present ($present_ms ms) is not after the early show ($early_ms ms)"

rc=0
timeout 60 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --timing --exit-after-first-frame "$picture" \
  </dev/null >"$work/first_frame.txt" 2>/dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "--exit-after-first-frame: exit code $rc"
grep -q '^  early-show ' "$work/first_frame.txt" && grep -q '^  open ' "$work/first_frame.txt" &&
  grep -q '^  present ' "$work/first_frame.txt" ||
  fail "--exit-after-first-frame did not wait for the picture past the early show: $(cat "$work/first_frame.txt")"

# --- A PNG: nothing on the window's thread holds the show back ---------------------------------------
started=$(now)
start_viewer '^huge\.png — ' --no-settings "$png" || { echo "FAIL: the viewer's window never came for huge.png"; exit 1; }
if poll 20 visible; then
  png_shown_after=$(seconds_since "$started")
  opening png || fail "the PNG's window was shown with '$(title)', not saying that it opens huge.png"
else
  fail "the PNG's window was never shown"
fi
poll 30 showing_picture png || fail "the PNG never replaced the message: title '$(title)'"
png_picture_after=$(seconds_since "$started")
echo "the PNG seen from outside: window shown after ${png_shown_after:-?} s, picture after $png_picture_after s"
early "${png_shown_after:-}" "$png_picture_after" "the PNG"
xdotool windowfocus "$W" 2>/dev/null || true
xdotool key Escape
poll 10 gone || fail "Esc did not end the viewer showing the PNG"
wait "$pid" || fail "the viewer's exit code was $? after Esc on the PNG"
pid=

# --- Esc while the message is up -------------------------------------------------------------------
cp "$VESK_EXE" "$work/program/vesk.exe"
VESK_EXE="$work/program/vesk.exe"
started=$(now)
start_viewer '^huge\.png — ' "$png" || { echo "FAIL: the second start showed no window"; exit 1; }
poll 20 visible || fail "the second start's window was never shown"
opening png || fail "the second start's window was shown with '$(title)' instead of the opening message"
xdotool windowfocus "$W" 2>/dev/null || true
xdotool key Escape
pressed=$(now)
poll 10 gone || fail "Esc while the first picture decoded did not end the viewer within 10 s"
ended_after=$(seconds_since "$started")
echo "Esc during the decode: the process was gone $(seconds_since "$pressed") s after the key," \
  "$ended_after s after the start (the first start showed the picture after $png_picture_after s)"
wait "$pid" || fail "the viewer's exit code was $? after Esc during the decode"
pid=
# Waiting for the decode would end it about when the first start showed the picture; half-way there
# from the first start's show is clear of both that and the teardown of a process that did not wait.
awk -v e="$ended_after" -v s="${png_shown_after:-0}" -v p="$png_picture_after" 'BEGIN { exit !(e < (s + p) / 2) }' ||
  fail "the viewer ended only as its picture could have been decoded ($ended_after s; the first start" \
    "showed its window after ${png_shown_after:-?} s and the picture after $png_picture_after s)"
[ -s "$work/program/vesk.ini" ] || fail "no settings were saved by the close during the decode"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
