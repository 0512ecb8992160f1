#!/bin/sh
# Where a run's texts go when it is started from a shell: a report sent to /dev/null (a character
# device that is no console) is written there, and an option the program does not know is written
# to a redirected output ahead of the report; in neither case does a box wait for a click, so each
# run ends by itself within its time bound (code 124 is a run still waiting after 30 s).
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for mode in --keys --help; do
  rc=0
  timeout 30 "$WINE_RUN" "$VESK_EXE" "$mode" </dev/null >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$mode > /dev/null ended with code $rc"
done

rc=0
timeout 30 "$WINE_RUN" "$VESK_EXE" --keys >"$work/keys.txt" </dev/null 2>/dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "--keys > file ended with code $rc"
for bad in --bogus "--prefetch -1"; do
  rc=0
  # shellcheck disable=SC2086  # "--prefetch -1" is two words
  timeout 30 "$WINE_RUN" "$VESK_EXE" $bad --keys >"$work/warned.txt" </dev/null 2>/dev/null || rc=$?
  [ "$rc" -eq 0 ] || fail "$bad --keys > file ended with code $rc"
  head -n 1 "$work/warned.txt" | grep -q "^알 수 없는 옵션: ${bad%% *}" || fail "$bad: the file does not start with the warning:
$(head -n 3 "$work/warned.txt")"
  grep -qF "사용법" "$work/warned.txt" || fail "$bad: no usage text after the warning"
  tail -c "$(wc -c <"$work/keys.txt")" "$work/warned.txt" | cmp -s - "$work/keys.txt" ||
    fail "$bad: the report of the run that went on is not at the end"
done
[ "$failed" -eq 0 ] && echo "report output: as expected"
exit "$failed"
