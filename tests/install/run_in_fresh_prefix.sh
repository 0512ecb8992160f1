#!/bin/sh
# Runs one case of the install tests in a Wine prefix of its own: a copy of the build's ready prefix
# (much faster than making one), sharing only the build's virtual display. The copy, and the Wine
# server it started, are gone afterwards, so what a case writes to the registry or the user's
# profile never reaches another test.
#   run_in_fresh_prefix.sh <build wine state> <test exe> <gtest filter>
set -eu
shared=$1
exe=$2
filter=$3
here=$(cd "$(dirname "$0")" && pwd)
wine_sh="$here/../../scripts/wine.sh"

[ -f "$shared/prefix.ready" ] || { echo "no ready prefix in $shared (start the wine fixture first)" >&2; exit 1; }
state=$(mktemp -d "${TMPDIR:-/tmp}/vesk_install_prefix.XXXXXX")
trap '"$wine_sh" stop "$state" >/dev/null 2>&1 || true; rm -rf "$state"' EXIT
# The whole prefix with its update stamp (without it Wine would rebuild the copy), but not the note
# naming the shared server.
cp -a "$shared/prefix" "$state/prefix"
rm -f "$state/prefix/wineserver"
touch "$state/prefix.ready"
cp "$shared/display" "$state/display"

# Wine's menu builder would mirror every Start-menu shortcut into the Linux desktop menus (outside
# the prefix) and note it in the prefix's registry; the tests look at what the program does only.
export WINEPREFIX="$state/prefix" WINEDEBUG=-all LANG=C.UTF-8
export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree,mshtml="
DISPLAY=$(cat "$state/display")
export DISPLAY
WINE=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}

rc=0
timeout 240 "$WINE" "$exe" --gtest_brief=1 "--gtest_filter=$filter" </dev/null || rc=$?
[ "$rc" -eq 124 ] && echo "FAIL: $filter still running after 240 s"
exit "$rc"
