# What the scripts that watch the viewer's window on the screen share; sourced after
# interactive.sh, once `work` holds the compiled pixel_watch. A picture of one flat colour tells
# which picture is on screen. The caller sets `exe` and `settings` (the viewer and its settings
# option) and gets `pid` (the running viewer), `W` (its window) and the centre `cx`, `cy`.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# Twelve flat colours far apart (no two closer than 100 in one channel), by index 1 to 12.
colour() {
  nth=$1
  set -- 230,30,30 30,230,30 30,30,230 230,230,30 230,30,230 30,230,230 \
         230,130,30 130,30,230 30,130,230 230,30,130 130,230,30 30,230,130
  eval "echo \${$nth}" | tr , ' '
}
flat() {  # flat <index> <width>x<height> <file>: a picture of one colour, without metadata
  set -- "$(colour "$1" | tr ' ' ,)" "$2" "$3"
  convert -size "$2" "xc:rgb($1)" -strip -quality 90 "$3"
}
# The large pictures are drawn once per build folder and kept.
fixtures="$VESK_BUILD_DIR/fixtures"
make_once() {  # make_once <folder> <drawing function>: drawn aside, then put in place whole
  [ -f "$1/.complete" ] && return 0
  mkdir -p "$fixtures"
  rm -rf "$1.$$"
  mkdir "$1.$$"
  "$2" "$1.$$"
  touch "$1.$$/.complete"
  mv -T "$1.$$" "$1" 2>/dev/null || rm -rf "$1.$$"  # another run put it there first
}
# The viewer, its window and what the window shows.
start() {  # start <path> [options]
  target=$1
  shift
  "$WINE_RUN" "$exe" ${VESK_VIEWER_OPTIONS:-} $settings "$@" "$(winpath "$target")" </dev/null >/dev/null 2>&1 &
  pid=$!
}
stop() {
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  pid=""
  poll 10 sh -c "! xdotool search --name '뵹 Vesk' >/dev/null 2>&1" || true
}
found() { W=$(xdotool search --all --pid "$pid" --name "$1" 2>/dev/null | head -n 1); [ -n "$W" ]; }
window() {  # window <title pattern>: waits for the viewer's window and gives it the keyboard
  poll 40 found "$1" || { fail "no window titled '$1' came up"; return 1; }
  xdotool windowfocus "$W" 2>/dev/null || true
  set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p;s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  cx=$(($1 + $3 / 2))
  cy=$(($2 + $4 / 2 + 10))  # the caption is above the client area
  wx=$1 wy=$2
}
title() { xdotool getwindowname "$W" 2>/dev/null || true; }
title_is() { title | grep -Eq "$1"; }
pixel() { "$work/pixel_watch" "$cx" "$cy" 1 2>/dev/null | head -n 1 | cut -d' ' -f2-; }
# The index of the colour at the centre, or "other" (and "background" for the window's own).
seen_colour() {
  set -- $(pixel) $(for i in $(seq 1 12); do colour "$i"; done)
  awk -v r="$1" -v g="$2" -v b="$3" -v list="$*" 'BEGIN {
    n = split(list, c, " "); best = "other"; bd = 50 * 50
    if ((r - 28) ^ 2 + (g - 28) ^ 2 + (b - 31) ^ 2 < 12 * 12) best = "background"
    for (i = 4; i + 2 <= n; i += 3) { d = (r - c[i]) ^ 2 + (g - c[i + 1]) ^ 2 + (b - c[i + 2]) ^ 2
                                       if (d < bd) { bd = d; best = (i - 1) / 3 } }
    print best }'
}
shows() { [ "$(seen_colour)" = "$1" ]; }
# opened <what> <title pattern> <colour> <path> [options]: starts the viewer and waits for its window
# and the first picture's colour at the centre. Under Wine a window's first frame now and then never
# reaches the X screen (it stays black until the next frame): such a start is tried once more.
opened() {
  what=$1 pattern=$2 expected=$3
  shift 3
  for try in 1 2; do
    start "$@"
    window "$pattern" || return 1
    poll 15 shows "$expected" && return 0
    [ "$try" = 2 ] || { echo "$what: the first picture did not reach the screen (centre $(pixel)): again"; stop; }
  done
  fail "$what: the first picture is not on screen: centre $(pixel), title '$(title)'"
  return 1
}
