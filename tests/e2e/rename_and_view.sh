#!/bin/sh
# Renaming with F2, the wheel's job, the background and enlarging small pictures, where the user
# meets them: real X input (xdotool) and the pixels on the virtual screen.
# - F2 puts a box over the window with the name before its extension selected; the name typed and
#   Enter rename the file (the old name gone, the new one there with the same bytes) and the title
#   follows at once at the name's new place in the list; letters typed into the box are no viewer
#   keys (R does not turn the picture); a taken name and a name with ":" are refused with the
#   reason under the box in the warning colour, the box staying up, the files untouched; Esc leaves
#   the box without a rename;
# - Z enlarges a 3×3 PNG to fill the window's height in sharp blocks (each block one colour up to
#   its edges), and Z again puts it back at 100 %;
# - B twice puts the checkerboard behind a transparent PNG of black text: the text is black on
#   screen, and the checkerboard's two greys lie behind and around it;
# - W makes the wheel zoom about the cursor (the picture's point under the cursor stays put while a
#   point beside it changes colour), and Ctrl+wheel then flips to the next picture; before W the
#   wheel flips.
# Every wait is bounded; the viewer is killed if the script ends early.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
. "$(dirname "$0")/support/interactive.sh"
work=$(mktemp -d)
pid=""
trap 'xdotool keyup ctrl >/dev/null 2>&1 || true; [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/pixel_watch" "$VESK_SOURCE_DIR/tests/tools/pixel_watch.c" -lX11
. "$(dirname "$0")/support/screen_colours.sh"
exe=$VESK_EXE
settings=--no-settings

# The screen's pixels in a part of it, one "r g b" a line (ImageMagick names some colours, so the
# numbers are read from the bracket before the name).
pixels() { import -window root -depth 8 -crop "$1" txt:- 2>/dev/null | sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }
# The colour at a point of the screen as "r g b".
rgb_at() { pixels "1x1+$1+$2"; }
near() {  # near "<r g b>" "<r g b>" <distance>
  awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { split(a, p, " "); split(b, q, " ")
    exit !((p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2 + (p[3] - q[3]) ^ 2 <= d * d) }'
}
# How many pixels of a part of the screen lie near a colour: count <w>x<h>+<x>+<y> "<r g b>" <distance>
count() {
  pixels "$1" |
    awk -v c="$2" -v d="$3" 'BEGIN { split(c, q, " ") }
      ($1 - q[1]) ^ 2 + ($2 - q[2]) ^ 2 + ($3 - q[3]) ^ 2 <= d * d { n++ } END { print n + 0 }'
}

# 1. Rename.
mkdir -p "$work/rename" "$work/originals"
flat 1 640x400 "$work/originals/a.jpg"
flat 2 640x400 "$work/originals/b.jpg"
flat 3 640x400 "$work/originals/c.jpg"
cp "$work/originals/"*.jpg "$work/rename/"
press() { xdotool windowfocus "$W" 2>/dev/null || true; xdotool key "$@"; }
# The warning colour of a refusal in a band across the top of the window, where the box lies.
refusal_pixels() { count "$(xdotool getwindowgeometry "$W" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')x140+$wx+$wy" "255 196 96" 40; }
refused_on_screen() { [ "$(refusal_pixels)" -ge 20 ]; }
no_refusal_on_screen() { [ "$(refusal_pixels)" -lt 20 ]; }
# The texts of the window's children (the box and the line under it), read by another program.
peer() { "$WINE_RUN" "$VESK_FILE_PEER" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
box_texts() { peer texts '이름 바꾸기 — 뵹 Vesk'; }
# Keys to the box, which has the keyboard while it is up (the window is not focused again first).
type_in_box() { xdotool key "$@"; }
box_says() { box_texts | grep -Fxq "$1"; }
taken='같은 이름의 파일이 이미 있습니다.'
bad='이름에 \ / : * ? " < > | 와 제어 문자는 쓸 수 없습니다.'
if opened rename '^1/3 — a\.jpg — ' 1 "$work/rename"; then
  press F2
  poll 10 box_says 'a.jpg' || fail "rename: F2 put up no box holding the name: $(box_texts | tr '\n' '|')"
  # The stem "a" is selected: typing replaces it. R typed into the box turns nothing.
  xdotool type --delay 30 'zr'
  sleep 0.5
  title_is '^1/3 — a\.jpg — 640×400 — ' || fail "rename: a letter typed into the box reached the viewer: '$(title)'"
  box_says 'zr.jpg' || fail "rename: the box does not hold zr.jpg: $(box_texts | tr '\n' '|')"
  no_refusal_on_screen || fail "rename: the warning colour is on screen before any refusal"
  type_in_box Return
  renamed() { [ -f "$work/rename/zr.jpg" ] && [ ! -e "$work/rename/a.jpg" ]; }
  poll 10 renamed || fail "rename: a.jpg was not renamed to zr.jpg: $(ls "$work/rename" | tr '\n' ' ')"
  cmp -s "$work/originals/a.jpg" "$work/rename/zr.jpg" || fail "rename: zr.jpg does not hold a.jpg's bytes"
  poll 10 title_is '^3/3 — zr\.jpg — 640×400 — ' || fail "rename: the title did not follow: '$(title)'"
  shows 1 || fail "rename: the picture left the screen: centre $(pixel)"
  box_says 'zr.jpg' && fail "rename: the box stayed up after the rename"
  # A taken name: refused, said under the box, which stays up.
  press F2
  poll 10 box_says 'zr.jpg' || fail "rename: F2 put up no second box"
  xdotool type --delay 30 'b'
  type_in_box Return
  poll 5 box_says "$taken" || fail "rename: a taken name is not refused under the box: $(box_texts | tr '\n' '|')"
  poll 5 refused_on_screen || fail "rename: the refusal is not on screen ($(refusal_pixels) pixels of the warning colour)"
  cmp -s "$work/originals/b.jpg" "$work/rename/b.jpg" || fail "rename: b.jpg changed"
  [ -f "$work/rename/zr.jpg" ] || fail "rename: zr.jpg went on a taken name"
  # Still the same box: a name with ":" is refused for its own reason, then Esc leaves the box.
  type_in_box Home shift+End
  xdotool type --delay 30 'x:y.jpg'
  type_in_box Return
  poll 5 box_says "$bad" || fail "rename: a name with ':' is not refused under the box: $(box_texts | tr '\n' '|')"
  box_says 'x:y.jpg' || fail "rename: the box did not keep the refused name"
  [ ! -e "$work/rename/x:y.jpg" ] && [ -f "$work/rename/zr.jpg" ] || fail "rename: a name with ':' was taken"
  type_in_box Escape
  poll 5 no_refusal_on_screen || fail "rename: Esc did not leave the box"
  box_says "$bad" && fail "rename: the box is still up after Esc"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "rename: Esc in the box closed the viewer"
  [ "$(ls "$work/rename" | tr '\n' ' ')" = "b.jpg c.jpg zr.jpg " ] || fail "rename: the folder holds $(ls "$work/rename" | tr '\n' ' ')"
  title_is '^3/3 — zr\.jpg — ' || fail "rename: after Esc the title is '$(title)'"
  # The viewer's keys are its own again: Right flips (from the last to the first).
  press Right
  poll 10 title_is '^1/3 — b\.jpg — ' || fail "rename: after the box, Right did not flip: '$(title)'"
  stop
fi

# 2. A 3×3 PNG enlarged in sharp blocks.
mkdir -p "$work/small"
convert -size 3x3 xc:black \
  -fill 'rgb(230,30,30)' -draw 'point 0,0' -fill 'rgb(30,230,30)' -draw 'point 1,0' -fill 'rgb(30,30,230)' -draw 'point 2,0' \
  -fill 'rgb(230,230,30)' -draw 'point 0,1' -fill 'rgb(230,30,230)' -draw 'point 1,1' -fill 'rgb(30,230,230)' -draw 'point 2,1' \
  -fill 'rgb(230,130,30)' -draw 'point 0,2' -fill 'rgb(130,30,230)' -draw 'point 1,2' -fill 'rgb(30,130,230)' -draw 'point 2,2' \
  -strip "PNG24:$work/small/tiny.png"
block_colour() {  # the drawn colour of block (column, row)
  set -- "$1" "$2" "230 30 30" "30 230 30" "30 30 230" "230 230 30" "230 30 230" "30 230 230" "230 130 30" "130 30 230" "30 130 230"
  eval "echo \${$(( $2 * 3 + $1 + 3 ))}"
}
start "$work/small/tiny.png"
if window '^tiny\.png — 3×3 — 100% — '; then
  sleep 1
  press z
  poll 10 title_is '^tiny\.png — 3×3 — [0-9]{4,5}% — ' || fail "enlarge: Z did not enlarge the picture: '$(title)'"
  sleep 1
  # The blocks: a square as high as the client area, centred on the window's centre.
  side=$(title | sed -n 's/.* — \([0-9]*\)% — .*/\1/p')
  side=$((side * 3 / 100))
  left=$((cx - side / 2)) top=$((cy - side / 2))
  block=$((side / 3))
  for row in 0 1 2; do
    for column in 0 1 2; do
      want=$(block_colour "$column" "$row")
      x0=$((left + column * block)) y0=$((top + row * block))
      # The block's centre and two points a sixth of a block inside its corners: one colour there
      # too, where a linear filter would have mixed in a third of the neighbours' colours.
      for point in "$((x0 + block / 2)) $((y0 + block / 2))" "$((x0 + block / 6)) $((y0 + block / 6))" \
                   "$((x0 + block * 5 / 6)) $((y0 + block * 5 / 6))"; do
        got=$(rgb_at $point)
        near "$got" "$want" 24 || fail "enlarge: block $column,$row at $point is '$got', not '$want'"
      done
    done
  done
  press z
  poll 10 title_is '^tiny\.png — 3×3 — 100% — ' || fail "enlarge: Z again did not put it back: '$(title)'"
  stop
fi

# 3. Black text on a transparent PNG over the checkerboard.
mkdir -p "$work/clear"
convert -size 400x200 xc:none -fill black -font DejaVu-Sans-Bold -pointsize 110 -annotate +20+150 'Vesk' \
  -strip "PNG32:$work/clear/text.png"
if opened checkerboard '^text\.png — 400×200 — 100% — ' other "$work/clear/text.png"; then
  press b
  light() { near "$(rgb_at "$cx" "$((cy - 150))")" "236 236 238" 12; }
  poll 10 light || fail "background: B did not make it light: $(rgb_at "$cx" "$((cy - 150))")"
  press b
  picture="400x200+$((cx - 200))+$((cy - 100))"
  around="160x160+$((cx - 80))+$((cy - 300))"
  # The letters cover about an eighth of the picture: black on screen, not the dark background's
  # colour nor a checker's grey.
  black_text() { [ "$(count "$picture" "0 0 0" 20)" -ge 5000 ]; }
  poll 10 black_text || fail "background: the black text is not black over the checkerboard: $(count "$picture" "0 0 0" 20) pixels"
  [ "$(count "$picture" "28 28 31" 12)" -lt 100 ] || fail "background: the dark background still shows in the picture"
  white=$(count "$around" "255 255 255" 10)
  grey=$(count "$around" "204 204 204" 10)
  [ "$white" -ge 8000 ] && [ "$grey" -ge 8000 ] ||
    fail "background: no checkerboard around the picture: $white white and $grey grey of 25600 pixels"
  # Behind the picture: its transparent part, between and around the letters, is the checkerboard too.
  [ "$(count "$picture" "255 255 255" 10)" -ge 10000 ] && [ "$(count "$picture" "204 204 204" 10)" -ge 10000 ] ||
    fail "background: the checkerboard is not behind the picture's transparent part"
  stop
fi

# 4. The wheel zooms about the cursor; Ctrl+wheel flips.
mkdir -p "$work/wheel"
# Four quarters, so that a colour on screen says which part of the picture lies there. Zoomed in,
# the picture overflows the window both ways, so that the cursor's point is not pulled back to the
# centre.
convert -size 1000x600 xc:'rgb(230,30,30)' -fill 'rgb(30,230,30)' -draw 'rectangle 500,0 999,299' \
  -fill 'rgb(30,30,230)' -draw 'rectangle 0,300 499,599' -fill 'rgb(230,230,30)' -draw 'rectangle 500,300 999,599' \
  -strip "PNG24:$work/wheel/a.png"
flat 6 600x400 "$work/wheel/b.png"
start "$work/wheel"
if window '^1/2 — a\.png — 1000×600 — 100% — '; then
  # The cursor over the picture's point (250, 150), in the red quarter; 300 pixels right of it the
  # point (550, 150), green. Zoomed 1.95 times about the cursor, that screen point shows the
  # picture's (404, 150), red; about the window's centre it would still show green.
  px=$((cx - 250)) py=$((cy - 150))
  red_at_cursor() { near "$(rgb_at "$px" "$py")" "230 30 30" 24; }
  poll 15 red_at_cursor || fail "wheel: the picture is not on screen: $(rgb_at "$px" "$py")"
  near "$(rgb_at $((px + 300)) "$py")" "30 230 30" 24 || fail "wheel: the point beside the cursor is not green at first"
  # The wheel's job at first: flipping.
  xdotool mousemove "$px" "$py"
  xdotool click 5
  poll 10 title_is '^2/2 — b\.png — ' || fail "wheel: before W the wheel did not flip: '$(title)'"
  xdotool click 4
  poll 10 title_is '^1/2 — a\.png — 1000×600 — 100% — ' || fail "wheel: the wheel did not flip back: '$(title)'"
  poll 10 red_at_cursor || fail "wheel: the first picture did not come back: $(rgb_at "$px" "$py")"
  press w
  sleep 0.3
  xdotool click 4 click 4 click 4
  poll 10 title_is '^1/2 — a\.png — 1000×600 — 195% — ' || fail "wheel: three notches did not zoom to 195 %: '$(title)'"
  sleep 0.5
  near "$(rgb_at "$px" "$py")" "230 30 30" 24 || fail "wheel: the point under the cursor moved: $(rgb_at "$px" "$py")"
  near "$(rgb_at $((px + 300)) "$py")" "230 30 30" 24 ||
    fail "wheel: the zoom was not about the cursor: beside it $(rgb_at $((px + 300)) "$py")"
  xdotool keydown ctrl click 5 keyup ctrl
  poll 10 title_is '^2/2 — b\.png — ' || fail "wheel: Ctrl+wheel did not flip: '$(title)'"
  stop
fi

[ "$failures" -eq 0 ] || exit 1
echo "rename and view: all passed"
