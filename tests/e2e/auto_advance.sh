#!/bin/sh
# `--auto-advance 30` on a folder of fifty pictures flips thirty of them as fast as they can be shown
# and quits by itself with exit code 0. The window's title is watched through X property changes
# (no polling gaps once attached), attached as soon as the window has a title, before the folder is
# counted: the watch must see the first position, the last title must be the 31st picture's and no
# later position may have been shown. A watch that saw none of it fails the test rather than passing
# on the exit code alone; a watch that attached too late is tried again. Bounded: the viewer is killed
# after 60 s. VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
folder="Z:$(printf '%s' "$VESK_VIEWER_FIXTURES/fifty" | tr / '\\')"
titles=$(mktemp)
spy=""
pid=""
trap 'kill $pid $spy 2>/dev/null || true; rm -f "$titles"' EXIT

# One run of the viewer under the watch; sets rc, W and positions.
watch_one_run() {
  : >"$titles"
  spy=""
  timeout 60 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --auto-advance 30 "$folder" </dev/null >/dev/null 2>&1 &
  pid=$!
  # Attach to the window as soon as it has the program's name in its title: the first picture is
  # decoded and drawn, and the folder read, before the first flip, which leaves the watch that time.
  end=$(($(date +%s) + 40))
  W=""
  while [ -z "$W" ] && kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
    W=$(xdotool search --name '뵹 Vesk' 2>/dev/null | head -n 1 || true)
  done
  if [ -n "$W" ]; then
    xprop -id "$W" -spy _NET_WM_NAME >"$titles" 2>/dev/null &
    spy=$!
  fi
  rc=0
  wait "$pid" || rc=$?
  sleep 0.2
  [ -n "$spy" ] && kill "$spy" 2>/dev/null || true
  positions=$(sed -n 's/.*= "\(▶ \)\{0,1\}\([0-9]*\)\/50 — .*/\2/p' "$titles")
}

# A watch that a busy machine started after the first flip saw too little to judge by: the run is
# repeated, at most three times.
attempt=1
while :; do
  watch_one_run
  first=$(printf '%s\n' "$positions" | head -n 1)
  [ "$rc" -ne 0 ] || [ -z "$W" ] || [ -z "$positions" ] || [ "$first" = 1 ] || [ "$attempt" -ge 3 ] && break
  echo "the watch attached at $first/50, after the flips had begun: again"
  attempt=$((attempt + 1))
done

failed=0
[ "$rc" -eq 0 ] || { echo "FAIL: the viewer exited with code $rc (124: still running after 60 s)"; failed=1; }
if [ -z "$W" ]; then
  echo "FAIL: no window titled '… 뵹 Vesk' appeared within 40 s: the title count could not be watched"
  failed=1
elif [ -z "$positions" ]; then
  echo "FAIL: the title watch saw no position: the title never counted the folder, or the watch failed"
  failed=1
else
  last=$(printf '%s\n' "$positions" | tail -n 1)
  highest=$(printf '%s\n' "$positions" | sort -n | tail -n 1)
  seen=$(printf '%s\n' "$positions" | sort -un | wc -l)
  echo "title watch: $seen positions seen, the first $first, the last $last"
  [ "$first" = 1 ] || { echo "FAIL: the watch began at $first/50: it attached after the flips had begun"; failed=1; }
  [ "$last" = 31 ] || { echo "FAIL: the last picture shown is $last/50, not 31/50"; failed=1; }
  [ "$highest" -le 31 ] || { echo "FAIL: position $highest/50 was shown: more than thirty flips"; failed=1; }
fi
exit "$failed"
