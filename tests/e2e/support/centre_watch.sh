# What the scripts that watch the centre of the screen while the viewer opens camera-style pictures
# share; sourced, not run. The caller sets `work` (holding the compiled pixel_watch), `cx`, `cy`,
# `dir` (the pictures' folder) and `win` (a path made a Windows one), and keeps `pid` and `watcher`
# for its exit trap.

# The colours the watcher saw at the centre so far, each once per change: magenta, green, picture
# (the blue-grey gradient) or other.
seen_so_far() {
  awk '{ if ($2 > 200 && $3 < 70 && $4 > 200) c = "magenta"
         else if ($2 < 70 && $3 > 200 && $4 < 70) c = "green"
         else if ($4 > $2 + 20 && $4 < 200 && $3 < 170) c = "picture"
         else c = "other"
         if (c != last) { printf " %s", c; last = c } }' "$work/pixels"
}

# sample <name> [flip]: watches the centre until the picture shows (at most 40 s); after a flip,
# until it shows again once something else was up. `seen` is the sequence of colours seen, each
# once, `titles` the titles read while magenta was up.
sample() {
  seen="" titles=""
  "$work/pixel_watch" "$cx" "$cy" 40000 >"$work/pixels" 2>/dev/null &
  watcher=$!
  end=$(($(date +%s) + 40))
  while [ "$(date +%s)" -lt "$end" ]; do
    seen=$(seen_so_far)
    last=${seen##* }
    if [ "$last" = magenta ]; then
      w=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
      [ -z "$w" ] || titles="$titles|$(xdotool getwindowname "$w" 2>/dev/null)"
    fi
    if [ "$last" = picture ] && { [ $# -lt 2 ] || [ "$(echo $seen | wc -w)" -gt 2 ]; }; then break; fi
    sleep 0.05
  done
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=""
}
start() {  # start <file> [options]: a file of $dir
  f=$1
  shift
  "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings "$@" "$(win "$dir/$f")" </dev/null >/dev/null 2>&1 &
  pid=$!
}
# Ends the viewer; its window must be gone before the next one starts: the next sampling would
# read its picture.
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  end=$(($(date +%s) + 10))
  while xdotool search --name "뵹 Vesk" >/dev/null 2>&1 && [ "$(date +%s)" -lt "$end" ]; do sleep 0.1; done
  sleep 0.3
}
