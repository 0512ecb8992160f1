#!/bin/sh
# Builds vesk.exe and starts it under Wine with the arguments given; with no arguments it opens the
# bundled sample pictures. Uses the desktop's display when there is one, else a virtual one.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# A picture or folder is handed over as a path of Wine's Z: drive: the viewer takes an argument
# that begins with "/" for an option.
wine_path() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
picture=
for arg in "$@"; do
  shift
  if [ -e "$arg" ]; then
    arg=$(wine_path "$(cd "$(dirname "$arg")" && pwd)/$(basename "$arg")")
    picture=given
  fi
  set -- "$@" "$arg"
done
# Without a path, the project's own sample pictures.
[ -n "$picture" ] || set -- "$@" "$(wine_path "$root/build/samples")"
cd "$root"
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target vesk -j2
scripts/make_samples.sh build/samples >/dev/null
state=build/windows/wine
if [ -n "${DISPLAY:-}" ]; then
  VESK_DESKTOP_DISPLAY=$DISPLAY scripts/wine.sh start "$state"
else
  # Forget a desktop display named by an earlier run, unless the display is our own virtual one.
  if ! { [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; }; then
    rm -f "$state/display"
  fi
  scripts/wine.sh start "$state"
  echo "No desktop display: the window opens on the virtual display $(cat "$state/display")."
fi
exec scripts/wine.sh run "$state" build/windows/vesk.exe "$@"
