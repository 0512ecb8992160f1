#!/bin/sh
# --self-check over the generated test pictures (scripts/make_test_pictures.sh): the sections and
# counts, the text file not applicable, the 16-bit chain checked, the GIF's frame count agreed by the
# own reader and the codec, the three-page TIFF and the turned TIFF left to a person, the two JPEGs
# without EXIF grouped; an empty and a missing folder answered with a clear line. Bounded in time.
set -eu
dir=$VESK_TEST_PICTURES
win() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
report=$(mktemp)
empty=$(mktemp -d)
trap 'rm -f "$report"; rmdir "$empty"' EXIT
failed=0
expect() {  # expect <what> <fixed text>
  grep -qF -- "$2" "$report" || { echo "FAIL: $1: no line with \"$2\""; failed=1; }
}

timeout 120 "$WINE_RUN" "$VESK_EXE" --self-check "$(win "$dir")" </dev/null >"$report" 2>&1
count=$(ls "$dir" | wc -l)
expect "count line" "파일 $count 개 · 통과 "
for section in "[실패 " "[파일에서 사람이 봐야 하는 것]" "[해당 없음]" "[파일별]" "[사람만 답할 수 있는 것]"; do
  expect "section" "$section"
done
expect "text file" "  notes.txt · 열림 — 목록에 담지 않는 형식이다"
expect "text file by file" "목록에 담지 않는 형식"
expect "16-bit chain" "gradient-16bit.png · 16bit 사슬"
# Passed checks are counted, not listed: the GIF's line counts three (opened, size, frame count).
grep -q '^  animated-5.gif .*  통과 3$' "$report" || { echo "FAIL: the GIF's frame count did not pass"; failed=1; }
expect "pages" "  pages-3.tif · 여러 장"
expect "pages count" "      3 장이 들어 있다."
expect "orientation" "EXIF 방향 6 · 화면에는 400×600 로 서야 한다"
grep -A1 -F "EXIF 자리가 없는 파일이라" "$report" | grep -q "no-exif-1.jpg, no-exif-2.jpg" ||
  { echo "FAIL: the JPEGs without EXIF are not one group"; failed=1; }
expect "RAW preview" "raw-preview-full.dng"

timeout 60 "$WINE_RUN" "$VESK_EXE" --self-check "$(win "$empty")" </dev/null >"$report" 2>&1
expect "empty folder" "폴더에 파일이 없다."
expect "empty folder counts" "파일 0 개 · 통과 0 · 실패 0 · 사람이 봐야 함 12 · 해당 없음 0"
timeout 60 "$WINE_RUN" "$VESK_EXE" --self-check "$(win "$empty/none")" </dev/null >"$report" 2>&1
expect "missing folder" "그 경로에는 폴더도 파일도 없다."
exit "$failed"
