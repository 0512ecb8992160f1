#!/bin/sh
# Runs the install tests in a Wine prefix of their own: a copy of the build's ready prefix (much
# faster than making one), sharing only the build's virtual display when it runs. The copy, and the
# Wine server it started, are gone afterwards, so what a case writes to the registry or the user's
# profile never reaches another test. It is the test program's emulator for ctest, which lists the
# cases through it (--gtest_list_tests) and then runs each case through it.
#   run_in_fresh_prefix.sh <build wine state> <test exe> [test program arguments...]
set -eu
shared=$1
exe=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
wine_sh="$here/../../scripts/wine.sh"

# Listing the cases may come before anything started Wine: the build's prefix is made then (the
# display and server that needs are stopped again; the tests' own fixture starts them).
if [ ! -f "$shared/prefix.ready" ]; then
  "$wine_sh" start "$shared" >&2
  "$wine_sh" stop "$shared" >&2
fi
state=$(mktemp -d "${TMPDIR:-/tmp}/vesk_install_prefix.XXXXXX")
trap '"$wine_sh" stop "$state" >/dev/null 2>&1 || true; rm -rf "$state"' EXIT
# The whole prefix with its update stamp (without it Wine would rebuild the copy), but not the note
# naming the shared server.
cp -a "$shared/prefix" "$state/prefix"
rm -f "$state/prefix/wineserver"
touch "$state/prefix.ready"

# Wine's menu builder would mirror every Start-menu shortcut into the Linux desktop menus (outside
# the prefix) and note it in the prefix's registry; the tests look at what the program does only.
export WINEPREFIX="$state/prefix" WINEDEBUG=-all LANG=C.UTF-8
export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree,mshtml="
if [ -f "$shared/display" ]; then   # every case has it (the wine fixture); a listing needs none
  cp "$shared/display" "$state/display"
  DISPLAY=$(cat "$state/display")
  export DISPLAY
fi
WINE=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}

rc=0
timeout 240 "$WINE" "$exe" "$@" </dev/null || rc=$?
[ "$rc" -eq 124 ] && echo "FAIL: $* still running after 240 s"
exit "$rc"
