#!/bin/sh
# Builds vesk.exe and starts it under Wine with the arguments given; with no arguments it opens the
# bundled sample pictures. Uses the desktop's display when there is one, else a virtual one.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target vesk -j2
scripts/make_samples.sh build/samples >/dev/null
state=build/windows/wine
if [ -n "${DISPLAY:-}" ]; then
  VESK_DESKTOP_DISPLAY=$DISPLAY scripts/wine.sh start "$state"
else
  rm -f "$state/display"
  scripts/wine.sh start "$state"
  echo "No desktop display: the window opens on the virtual display $(cat "$state/display")."
fi
if [ $# -eq 0 ]; then
  set -- "$root/build/samples"
fi
exec scripts/wine.sh run "$state" build/windows/vesk.exe "$@"
