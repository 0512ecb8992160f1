#!/bin/sh
# The viewer driven by real X input (xdotool) on a folder of twenty pictures larger than the screen:
# keys and the wheel move through the folder as the key table says, wrapping at the ends, and the
# title's position follows; +, -, 0, 1 and Ctrl+wheel zoom (the title's percent); in full screen
# the arrows flip while the picture fits and pan once it overflows, and so does a drag (pixels of the
# screen); R and Shift+R turn it (the title's size); F11, Enter, a double-click and the middle button
# enter full screen and Esc leaves it (the window's geometry, and the title's percent of the fitted
# picture); Esc in a window quits with code 0.
# Every wait is bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as
# --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
folder="Z:$(printf '%s' "$VESK_VIEWER_FIXTURES/twenty" | tr / '\\')"

pid=
trap 'xdotool keyup ctrl shift >/dev/null 2>&1 || true; [ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

. "$(dirname "$0")/support/interactive.sh"

start_viewer '^1/20 — t01\.jpg — [0-9]' --no-settings "$folder" || { echo "FAIL: the viewer's window never showed 1/20 — t01.jpg"; exit 1; }
xdotool windowfocus "$W" 2>/dev/null || true

title() { xdotool getwindowname "$W"; }
title_is() { title | grep -Eq "$1"; }
percent() { title | sed -n 's/.* — \([0-9]*\)% — .*/\1/p'; }
geometry() { xdotool getwindowgeometry "$W" | sed -n 's/.*Geometry: //p'; }
set -- $(xdotool getdisplaygeometry)
screen="${1}x${2}"
cx=$(($1 / 2))
cy=$(($2 / 2))
# The pictures are 1600 × 1000; fitted to the whole screen they stand at this percent.
screen_fit=$(awk -v w="$1" -v h="$2" 'BEGIN { s = w / 1600; if (h / 1000 < s) s = h / 1000; printf "%d", s * 100 + 0.5 }')
# A window as large as the work area can have the screen's geometry (no taskbar here); its client
# area is still smaller, and the title's percent of a fitted picture says which it is.
fullscreen() { [ "$(geometry)" = "$screen" ] && [ "$(percent)" = "$screen_fit" ]; }
windowed() { [ "$(percent)" != "$screen_fit" ]; }
# The colour on screen at a point, as the nearest of the fixture's four (or "other").
colour_at() {
  import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '{ n = split("red 220 30 30 green 30 200 40 blue 30 40 220 yellow 230 220 40", c, " ")
           best = "other"; bd = 60 * 60 * 3
           for (i = 1; i <= n; i += 4) { d = ($1 - c[i + 1]) ^ 2 + ($2 - c[i + 2]) ^ 2 + ($3 - c[i + 3]) ^ 2
                                        if (d < bd) { bd = d; best = c[i] } }
           print best }'
}
# A point left of and above the screen's centre: in the top-left quadrant while the picture is
# centred, in another once it is panned.
probe() { colour_at $((cx - 60)) $((cy - 60)); }
probe_is() { [ "$(probe)" = "$1" ]; }

# do_step "<what>" "<xdotool arguments>" <check...>
do_step() {
  what=$1 input=$2
  shift 2
  xdotool $input
  poll 10 "$@" || fail "$what: title '$(title)', geometry $(geometry), probe $(probe)"
}

xdotool mousemove $((cx / 2)) $((cy / 2))
while IFS='|' read -r what input expected; do
  do_step "$what" "$input" title_is "$expected"
done <<'STEPS'
Right|key Right|^2/20 — t02\.jpg
Left|key Left|^1/20 — t01\.jpg
Left wraps to the last|key Left|^20/20 — t20\.jpg
PageDown wraps to the first|key Next|^1/20 — t01\.jpg
PageUp wraps to the last|key Prior|^20/20 — t20\.jpg
Home|key Home|^1/20 — t01\.jpg
End|key End|^20/20 — t20\.jpg
wheel toward the user wraps to the first|click 5|^1/20 — t01\.jpg
wheel away from the user|click 4|^20/20 — t20\.jpg
Home again|key Home|^1/20 — t01\.jpg
STEPS

# Zoom: the title's percent against the fitted one and the one before.
fit=$(percent)
[ -n "$fit" ] && [ "$fit" -lt 100 ] || fail "the fitted picture should be below 100%: '$(title)'"
before=$fit
above() { p=$(percent); [ -n "$p" ] && [ "$p" -gt "$before" ]; }
below() { p=$(percent); [ -n "$p" ] && [ "$p" -lt "$before" ]; }
exactly() { [ "$(percent)" = "$1" ]; }
do_step "+ zooms in" "key plus" above; before=$(percent)
do_step "- zooms out" "key minus" below
do_step "1 shows 1:1" "key 1" exactly 100
do_step "0 fits" "key 0" exactly "$fit"; before=$fit
do_step "Ctrl+wheel away zooms in" "keydown ctrl click 4 keyup ctrl" above; before=$(percent)
do_step "Ctrl+wheel toward zooms out" "keydown ctrl click 5 keyup ctrl" below
do_step "0 fits again" "key 0" exactly "$fit"

# Full screen, where the client area is the whole screen and its centre is known.
do_step "F11 enters full screen" "key F11" fullscreen
do_step "Right flips while the picture fits" "key Right" title_is '^2/20 — t02\.jpg'
do_step "Left flips back" "key Left" title_is '^1/20 — t01\.jpg — [0-9]'
do_step "1:1 overflows the screen" "key 1" exactly 100
poll 10 probe_is red || fail "the centred picture should show its top-left quadrant at the probe: $(probe)"
do_step "Right pans instead of flipping" "key Right" probe_is green
do_step "Left pans back" "key Left" probe_is red
do_step "Down pans" "key Down" probe_is blue
do_step "Up pans back" "key Up" probe_is red
title_is '^1/20 — t01\.jpg — [0-9]' || fail "the arrows flipped an overflowing picture: '$(title)'"
do_step "dragging left pans" \
  "mousemove $cx $cy mousedown 1 mousemove $((cx - 80)) $cy mousemove $((cx - 160)) $cy mousemove $((cx - 240)) $cy mouseup 1" \
  probe_is green
do_step "dragging right pans back" \
  "mousedown 1 mousemove $((cx - 160)) $cy mousemove $((cx - 80)) $cy mousemove $cx $cy mouseup 1" probe_is red
before=100
do_step "0 fits the screen" "key 0" below
do_step "Esc leaves full screen" "key Escape" windowed
do_step "Enter enters full screen" "key Return" fullscreen
do_step "Esc leaves it" "key Escape" windowed
do_step "the middle button enters full screen" "click 2" fullscreen
do_step "Esc leaves it" "key Escape" windowed
do_step "a double-click enters full screen" "key 0 mousemove $((cx / 2)) $((cy / 2)) click --repeat 2 --delay 60 1" fullscreen
do_step "Esc leaves it" "key Escape" windowed

# Turning: the title's size is the picture's as shown.
do_step "R turns clockwise" "key r" title_is ' — 1000×1600 — '
do_step "Shift+R turns back" "key shift+r" title_is ' — 1600×1000 — '

# Esc in a window quits, with exit code 0.
xdotool key Escape
gone() { ! kill -0 "$pid" 2>/dev/null; }
poll 20 gone || fail "Esc in a window did not quit"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "the viewer exited with code $rc"
[ "$failures" -eq 0 ] || exit 1
echo "real input: all steps as expected"
