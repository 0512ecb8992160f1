#!/bin/sh
# `--auto-advance 30` on a folder of fifty pictures flips thirty of them as fast as they can be shown
# and quits by itself with exit code 0. The window's title is watched through X property changes
# (no polling gaps once attached); when the watch attached in time, the last title must be the
# 31st picture's and no later position may have been shown. Bounded: the viewer is killed after 60 s.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
folder="Z:$(printf '%s' "$VESK_VIEWER_FIXTURES/fifty" | tr / '\\')"
titles=$(mktemp)
spy=""

timeout 60 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --auto-advance 30 "$folder" </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" $spy 2>/dev/null || true; rm -f "$titles"' EXIT

# Attach to the window as soon as it carries a position.
end=$(($(date +%s) + 40))
W=""
while [ -z "$W" ] && kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
  W=$(xdotool search --name '^(▶ )?[0-9]+/50 — ' 2>/dev/null | head -n 1 || true)
done
if [ -n "$W" ]; then
  xprop -id "$W" -spy _NET_WM_NAME >"$titles" 2>/dev/null &
  spy=$!
fi

rc=0
wait "$pid" || rc=$?
sleep 0.2
[ -n "$spy" ] && kill "$spy" 2>/dev/null || true

failed=0
[ "$rc" -eq 0 ] || { echo "FAIL: the viewer exited with code $rc (124: still running after 60 s)"; failed=1; }
positions=$(sed -n 's/.*= "\(▶ \)\{0,1\}\([0-9]*\)\/50 — .*/\2/p' "$titles")
if [ -z "$positions" ]; then
  echo "note: the title watch attached too late to see the flips; only the exit code is checked"
else
  last=$(printf '%s\n' "$positions" | tail -n 1)
  highest=$(printf '%s\n' "$positions" | sort -n | tail -n 1)
  seen=$(printf '%s\n' "$positions" | sort -un | wc -l)
  echo "title watch: $seen positions seen, the last $last"
  [ "$last" = 31 ] || { echo "FAIL: the last picture shown is $last/50, not 31/50"; failed=1; }
  [ "$highest" -le 31 ] || { echo "FAIL: position $highest/50 was shown: more than thirty flips"; failed=1; }
fi
exit "$failed"
