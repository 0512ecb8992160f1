#!/bin/sh
# The Wine side of the build: one prefix and one virtual X display per build folder.
#   wine.sh start <state-dir>          make the prefix if needed, start Xvfb (or use $VESK_DESKTOP_DISPLAY)
#                                      and a persistent wineserver
#   wine.sh run <state-dir> <exe> ...  run a Windows program in that prefix and display
#   wine.sh stop <state-dir>           stop the wineserver and the display started by `start`
set -eu
cmd=$1
state=$2
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

WINE=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
WINESERVER=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export WINEPREFIX="$state/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
export LANG=C.UTF-8

use_display() {
  if [ -f "$state/display" ]; then
    DISPLAY=$(cat "$state/display")
    export DISPLAY
  fi
}

make_prefix() {
  [ -f "$state/prefix.ready" ] && return 0
  rm -rf "$WINEPREFIX"
  "$WINE" wineboot -i </dev/null >"$state/wineboot.log" 2>&1
  "$WINE" winecfg /v win10 </dev/null >>"$state/wineboot.log" 2>&1
  # Without a window manager every window close otherwise stalls for two seconds.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$state/wineboot.log" 2>&1
  "$WINESERVER" -w
  touch "$state/prefix.ready"
}

# Hangul in DirectWrite text and in message boxes. The text panel's face (Segoe UI) also needs the
# arrow keys' glyphs, which NanumGothic draws as hairlines: Noto Sans CJK has both. A prefix made
# before a change of this map is mapped again.
font_map="Malgun_Gothic=NanumGothic Tahoma=NanumGothic Segoe_UI=Noto_Sans_CJK_KR"
map_fonts() {
  [ "$(cat "$state/fonts.ready" 2>/dev/null)" = "$font_map" ] && return 0
  for pair in $font_map; do
    face=$(echo "${pair%%=*}" | tr _ ' ')
    replacement=$(echo "${pair#*=}" | tr _ ' ')
    "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "$replacement" /f \
      </dev/null >>"$state/wineboot.log" 2>&1
  done
  echo "$font_map" >"$state/fonts.ready"
}

start_display() {
  if [ -n "${VESK_DESKTOP_DISPLAY:-}" ]; then   # show windows on that display instead of a virtual one
    echo "$VESK_DESKTOP_DISPLAY" >"$state/display"
    return 0
  fi
  if [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
    return 0
  fi
  n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  # -noreset: an X server resets when its last client leaves, and refuses connections meanwhile; a
  # test that starts the moment the one before it ended would then find no display.
  setsid Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  echo ":$n" >"$state/display"
  i=0
  while [ ! -e "/tmp/.X11-unix/X$n" ]; do
    i=$((i + 1))
    [ $i -gt 100 ] && { echo "wine.sh: Xvfb :$n did not start" >&2; exit 1; }
    sleep 0.1
  done
}

case "$cmd" in
  start)
    make_prefix
    map_fonts
    start_display
    use_display
    # A persistent server and one trivial program first: each later start then costs ~0.15 s, and
    # Wine's helper processes hold /dev/null instead of the test runner's output pipe.
    setsid "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    "$WINE" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    ;;
  run)
    use_display
    exec "$WINE" "$@"
    ;;
  stop)
    "$WINESERVER" -k 2>/dev/null || true
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid" "$state/display"
    fi
    ;;
  *)
    echo "usage: wine.sh start|run|stop <state-dir> [exe args...]" >&2
    exit 2
    ;;
esac
