#!/bin/sh
# Where a run's texts go when it is started from a shell: a report sent to /dev/null (a character
# device that is no console) is written there, and an option the program does not know is written
# to a redirected output ahead of the report; in neither case does a box wait for a click, so each
# run ends by itself within its time bound (code 124 is a run still waiting after 30 s). The codec
# report lists each decoder's extensions one by one (Wine separates them with ";"), so the JPEG
# decoder claims the JPEG row, and a PNG named .jpg is judged a PNG by its first bytes.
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
# The codec report over a JPEG and over a PNG behind a JPEG's name.
fixtures=$VESK_VIEWER_FIXTURES
cp "$fixtures/alpha.png" "$work/png-named.jpg"
for probe in landscape.jpg png-named.jpg; do
  case $probe in landscape.jpg) path=$fixtures/$probe ;; *) path=$work/$probe ;; esac
  rc=0
  timeout 30 "$WINE_RUN" "$VESK_EXE" --codec-info "Z:$(printf '%s' "$path" | tr / '\\')" </dev/null \
    >"$work/codecs-$probe.txt" 2>/dev/null || rc=$?
  [ "$rc" -eq 0 ] || fail "--codec-info $probe ended with code $rc"
done
codecs=$work/codecs-landscape.jpg.txt
jpeg_line=$(grep -A1 '^  JPEG Decoder$' "$codecs" | sed -n 2p)
for extension in jpg jpeg jfif; do
  printf '%s\n' "$jpeg_line" | tr -d ' ' | tr ',' '\n' | grep -qx "$extension" ||
    fail "the JPEG decoder's extensions lack $extension: \"$jpeg_line\""
done
printf '%s\n' "$jpeg_line" | grep -q '[;.]' && fail "the JPEG decoder's extensions are not split: \"$jpeg_line\""
sed -n '/^  JPEG (jpg, jpeg, jpe, jfif)$/,/^$/p' "$codecs" | grep -qx '    등록된 디코더: JPEG Decoder' ||
  fail "the JPEG row names no decoder:
$(sed -n '/^  JPEG (/,/^$/p' "$codecs")"
grep -A2 -F '    형식 판단: JPEG' "$codecs" | grep -q '^    결과: 열렸다 (' || fail "the JPEG did not open in the probe"
grep -qx '    형식 판단: PNG (처음 바이트로 본 것. 확장자 .jpg 와 다르다)' "$work/codecs-png-named.jpg.txt" ||
  fail "the PNG named .jpg is not judged by its bytes:
$(sed -n '/^실제로/,/^$/p' "$work/codecs-png-named.jpg.txt")"
grep -q '^    결과: 열렸다 (' "$work/codecs-png-named.jpg.txt" || fail "the PNG named .jpg did not open"
[ "$failed" -eq 0 ] && echo "report output: as expected"
exit "$failed"
