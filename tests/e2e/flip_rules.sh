#!/bin/sh
# How flips behave where the user meets them, driven by real X input (xdotool) on folders of flat
# colours, so that the colour at the window's centre says which picture is on screen:
# - a key held over twelve 24-megapixel JPEGs (the X server's own auto-repeat): once it is let go
#   the picture on screen is the one the title names, and neither changes again; a key held over
#   five small pictures stops at the last one, and a new press then wraps to the first;
# - a damaged file met while flipping is named in the title ("열 수 없음: 2/3 — b.jpg"), its
#   message stands in the picture's place and no box comes up; a slideshow goes past it;
# - the right-click menu opened during a slideshow holds the slideshow, and its delete row moves
#   the picture the menu was opened over to the trash;
# - a flip to a picture that is not decoded yet names it in the title at once, " — 불러오는 중",
#   and the usual title follows with the picture.
# Every wait is bounded; the viewer is killed and a held key let go if the script ends early.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
. "$(dirname "$0")/support/interactive.sh"
# Every part runs even when an earlier one failed, so that one run says which rules hold.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d)
pid=""
trap 'xdotool keyup Right >/dev/null 2>&1 || true; [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -o "$work/pixel_watch" "$VESK_SOURCE_DIR/tests/tools/pixel_watch.c" -lX11
# Holds a key under the X server's own auto-repeat, set for the hold and set back after it.
cc -O2 -std=c11 -o "$work/screen_probe" "$VESK_SOURCE_DIR/bench/x11/screen_probe.c" -lX11 -lXtst
. "$(dirname "$0")/support/screen_colours.sh"
draw_twelve() { for i in $(seq 1 12); do flat "$i" 6000x4000 "$1/L$(printf %02d "$i").jpg"; done; }
draw_huge() { flat 1 320x200 "$1/a-small.png"; flat 3 12000x9000 "$1/b-huge.jpg"; }
make_once "$fixtures/flat_twelve" draw_twelve
make_once "$fixtures/flat_huge" draw_huge

exe=$VESK_EXE
settings=--no-settings
usual_title='^[0-9]+/[0-9]+ — [^ ]+ — [0-9]+×[0-9]+ — [0-9]+% — 뵹 Vesk$'
hold_right() {  # 3 s: the first press, repeats from 300 ms on, 30 a second
  "$work/screen_probe" held "$cx" "$cy" 82 300 33 Right >/dev/null
}

# 1. A held key over large pictures: after the release the screen and the title agree, and stay.
# The title's L<nn>.jpg names colour nn.
named_in() { printf '%s\n' "$1" | sed -n 's/^[0-9]*\/12 — L\([0-9]*\)\.jpg — .*/\1/p' | sed 's/^0//'; }
agree() {
  t=$(title)
  n=$(named_in "$t")
  printf '%s\n' "$t" | grep -Eq "$usual_title" && [ -n "$n" ] && shows "$n" && [ "$(title)" = "$t" ]
}
if opened "held key" '^1/12 — L01\.jpg — ' 1 "$fixtures/flat_twelve"; then
  hold_right
  if poll 8 agree; then
    settled=$t
    xprop -id "$W" -spy _NET_WM_NAME >"$work/titles" 2>/dev/null &
    spy=$!
    "$work/pixel_watch" "$cx" "$cy" 2500 >"$work/pixels" 2>/dev/null
    kill "$spy" 2>/dev/null || true
    later=$(sed -n 's/^[^"]*"\(.*\)"$/\1/p' "$work/titles" | grep -Fxv "$settled" || true)
    [ -z "$later" ] || fail "held key: after '$settled' the title changed again: $(printf '%s\n' "$later" | paste -sd '|')"
    moved=$(awk -v c="$(colour "$(named_in "$settled")")" 'BEGIN { split(c, e, " ") }
      { if (($2 - e[1]) ^ 2 + ($3 - e[2]) ^ 2 + ($4 - e[3]) ^ 2 >= 50 * 50) printf " %s ms: %s,%s,%s;", $1, $2, $3, $4 }' "$work/pixels")
    [ -z "$moved" ] || fail "held key: with '$settled' the centre changed:$moved"
  else
    fail "held key: 8 s after the release the screen and the title disagree: title '$(title)', centre $(pixel) (colour $(seen_colour))"
  fi
fi
stop

# A held key over small pictures stops at the last; a new press wraps to the first.
mkdir -p "$work/five"
for i in 1 2 3 4 5; do flat "$i" 320x200 "$work/five/p$i.png"; done
if opened five '^1/5 — p1\.png — ' 1 "$work/five" --prefetch 4; then
  sleep 0.5
  hold_right
  last=""
  steady() { t=$(title); [ "$t" = "$last" ] && sleep 0.5 && [ "$(title)" = "$t" ] || { last=$t; false; }; }
  poll 6 steady || true
  title_is '^5/5 — p5\.png — ' || fail "five: a held key did not stop at the last picture: title '$(title)'"
  xdotool key Right
  poll 5 title_is '^1/5 — p1\.png — ' || fail "five: a new press after the last did not wrap to the first: title '$(title)'"
fi
stop

# 2. A damaged file met while flipping: the title says so, its message is in the picture's place,
# no box comes up; a slideshow goes past it.
mkdir -p "$work/damaged"
flat 2 320x200 "$work/damaged/a.png"
# A JPEG's start marker and a segment that promises more than the file holds.
{ printf '\377\330\377\340'; yes 'no picture after the start marker' | head -c 400; } >"$work/damaged/b.jpg"
flat 3 320x200 "$work/damaged/c.png"
# A box of the viewer is a second window of its process that shows and has a name.
windows_shown() { xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null | wc -l; }
no_box() { [ "$(windows_shown)" -le 1 ]; }
# Light pixels (text) in a band across the middle of the client area.
light_pixels() {
  import -window root -crop "400x120+$((cx - 200))+$((cy - 60))" txt:- 2>/dev/null |
    sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk '$1 > 150 && $2 > 150 && $3 > 150 { n++ } END { print n + 0 }'
}
if opened damaged '^1/3 — a\.png — ' 2 "$work/damaged/a.png"; then
  xdotool key Right
  if poll 10 title_is '^열 수 없음: 2/3 — b\.jpg — 뵹 Vesk$'; then
    text_up() { ! shows 2 && [ "$(light_pixels)" -ge 20 ]; }
    poll 5 text_up || fail "damaged: no message in the picture's place: $(light_pixels) light pixels in the middle, centre $(pixel) (colour $(seen_colour))"
  else
    fail "damaged: after Right the title is '$(title)'"
  fi
  sleep 1
  no_box || fail "damaged: a box came up: $(for w in $(xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null); do printf "'%s' " "$(xdotool getwindowname "$w")"; done)"
fi
stop
start "$work/damaged" --slideshow-ms 700
if window '^▶ (1/3 — a\.png|열 수 없음: 2/3 — b\.jpg) — '; then
  poll 10 title_is '^▶ 3/3 — c\.png — ' || fail "damaged: the slideshow did not go past b.jpg: title '$(title)'"
  no_box || fail "damaged: a box came up during the slideshow"
fi
stop

# 3. The right-click menu during a slideshow holds it, and deletes the picture it was opened over.
# The viewer runs from a folder of its own, beside settings that do not ask before a delete, and
# finds the desktop's trash (Wine's Recycle Bin) under its own data folder.
mkdir -p "$work/app" "$work/six" "$work/xdg"
cp "$VESK_EXE" "$work/app/vesk.exe"
printf 'delete.confirm=0\n' >"$work/app/vesk.ini"
for i in 1 2 3 4 5 6; do flat "$i" 320x200 "$work/six/s$i.png"; done
exe="$work/app/vesk.exe"
settings=""
export XDG_DATA_HOME="$work/xdg"
start "$work/six" --slideshow-ms 500
if window '^▶ [0-9]/6 — '; then
  # Just after a step, so that the menu is up long before the next.
  before=$(title)
  ticked() { [ "$(title)" != "$before" ]; }
  poll 5 ticked || fail "menu: the slideshow does not move: title '$(title)'"
  opened_over=$(title)
  xdotool mousemove $((wx + 120)) $((wy + 120)) click 3
  sleep 0.3
  name=$(printf '%s\n' "$opened_over" | sed -n 's/^▶ [0-9]\/6 — \([^ ]*\) — .*/\1/p')
  held=1
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    now=$(title)
    [ "$now" = "$opened_over" ] || { held=0; break; }
    sleep 0.2
  done
  [ "$held" = 1 ] || fail "menu: the slideshow moved while the menu was open: '$opened_over', then '$now'"
  # The delete row is the fifth, after open, copy, copy path and show in folder.
  xdotool key Down Down Down Down Down Return
  removed() { [ ! -e "$work/six/$name" ]; }
  if poll 10 removed; then
    [ -e "$XDG_DATA_HOME/Trash/files/$name" ] || fail "menu: $name left its folder but is not in the trash: $(ls "$XDG_DATA_HOME/Trash/files" 2>&1)"
  else
    fail "menu: $name, the picture the menu was opened over, is still there; deleted: $(ls "$XDG_DATA_HOME/Trash/files" 2>&1 | tr '\n' ' ')"
  fi
  left=$(ls "$work/six" | wc -l)
  [ "$left" -eq 5 ] || fail "menu: $left pictures left of six: $(ls "$work/six" | tr '\n' ' ')"
fi
stop
exe=$VESK_EXE
settings=--no-settings
unset XDG_DATA_HOME

# 4. A flip to a picture not decoded yet (nothing prefetched) names it at once, well within a second
# while its decode takes about two, and before the picture comes; the usual title follows with it.
if opened loading '^1/2 — a-small\.png — ' 1 "$fixtures/flat_huge" --prefetch 0; then
  : >"$work/seen"
  start_ms=$(date +%s%3N)
  xdotool key Right
  end=$((start_ms + 20000))
  while [ "$(date +%s%3N)" -lt "$end" ]; do
    t=$(title)
    [ "$t" = "$(tail -n 1 "$work/seen" | cut -d' ' -f2-)" ] || echo "$(($(date +%s%3N) - start_ms)) $t" >>"$work/seen"
    echo "$t" | grep -Eq "$usual_title" && echo "$t" | grep -q '^2/2 — b-huge\.jpg — ' && shows 3 && break
    sleep 0.02
  done
  loading=$(grep -m 1 -E '^[0-9]+ 2/2 — b-huge\.jpg — 불러오는 중 — 뵹 Vesk$' "$work/seen" | cut -d' ' -f1)
  full=$(grep -m 1 -E '^[0-9]+ 2/2 — b-huge\.jpg — 12000×9000 — [0-9]+% — 뵹 Vesk$' "$work/seen" | cut -d' ' -f1)
  seen=$(awk '{ printf "%s ms: %s; ", $1, substr($0, length($1) + 2) }' "$work/seen")
  if [ -z "$loading" ]; then
    fail "loading: the title never said \"2/2 — b-huge.jpg — 불러오는 중 — 뵹 Vesk\": $seen"
  elif [ "$loading" -gt 1000 ]; then
    fail "loading: the title named the coming picture only after $loading ms: $seen"
  fi
  if [ -z "$full" ]; then
    fail "loading: the picture never came with its usual title: $seen; centre $(pixel)"
  elif [ -n "$loading" ] && [ "$full" -lt "$loading" ]; then
    fail "loading: the loading title came after the picture: $seen"
  fi
  shows 3 || fail "loading: b-huge.jpg is not on screen: centre $(pixel), title '$(title)'"
fi
stop

[ "$failures" -eq 0 ] || exit 1
echo "flip rules: all as expected"
