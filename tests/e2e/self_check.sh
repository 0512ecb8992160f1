#!/bin/sh
# --self-check over the generated test pictures (scripts/make_test_pictures.sh): the counts, the exact
# list of failures, the exact list of what a person must look at in the files (every turned JPEG and
# TIFF among them), and each file's own verdict line; the text file not applicable, the GIF's frame
# count agreed by the own reader and the codec, the two JPEGs without EXIF grouped; an empty file
# said to be empty and a PNG behind a .jpg name said to be a PNG; an empty folder, a folder of no
# pictures and a missing path answered with a verdict that nothing was checked and a failing exit
# code, where a normal run exits with 0. Bounded in time.
set -eu
dir=$VESK_TEST_PICTURES
win() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
report=$(mktemp)
empty=$(mktemp -d)
odd=$(mktemp -d)
trap 'rm -f "$report"; rmdir "$empty"; rm -rf "$odd"' EXIT
failed=0
expect() {  # expect <what> <fixed text>
  grep -qF -- "$2" "$report" || { echo "FAIL: $1: no line with \"$2\""; failed=1; }
}

# section <heading>: the lines of a section of the report, up to the blank line that ends it.
section() { sed -n "/^$1/,/^\$/p" "$report" | sed '/^$/d'; }
# same <what> <expected text> <actual text>
same() {
  [ "$2" = "$3" ] || { printf 'FAIL: %s differs.\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"; failed=1; }
}

timeout 120 "$WINE_RUN" "$VESK_EXE" --self-check "$(win "$dir")" </dev/null >"$report" 2>&1 ||
  { echo "FAIL: --self-check exited with $?"; failed=1; }
count=$(ls "$dir" | wc -l)
expect "count line" "파일 $count 개 · 통과 87 · 실패 2 · 사람이 봐야 함 23 · 해당 없음 12"

# The only failures are the 16-bit chain's, and they are Wine's: its converter refuses
# 64bppPRGBA, so the chain truly drops to 8 bits here and the report is right to say so (on Windows
# the chain stays 16-bit and this list is empty; the ditherer's own road is tested with a frame of
# our own in the Windows tests).
same "failure list" "$(cat <<'EOT'
[실패 2]
  gradient-16bit.png · 16bit 사슬
      원본이 16bit 인데 사슬이 중간에서 8bit 로 내려갔다. --color off 와 견줘 색 변환 쪽인지 축소 쪽인지 가른다
  gradient-16bit.tif · 16bit 사슬
      원본이 16bit 인데 사슬이 중간에서 8bit 로 내려갔다. --color off 와 견줘 색 변환 쪽인지 축소 쪽인지 가른다
EOT
)" "$(section '\[실패')"

# Every turned picture, JPEG or TIFF, is named with the size it must stand at.
same "what a person must look at" "$(cat <<'EOT'
[파일에서 사람이 봐야 하는 것]
  camera-orientation-6.jpg · 방향
      EXIF 방향 6 · 화면에는 1200×1800 로 서야 한다
  icc-tagged.png · 색 프로파일
      프로파일이 붙어 있어 색 관리 경로를 지나간다. --color off 와 번갈아 보며 색이 옅지 않은지 본다
  orientation-2.jpg · 방향
      EXIF 방향 2 · 화면에는 480×320 로 서야 한다
  orientation-3.jpg · 방향
      EXIF 방향 3 · 화면에는 480×320 로 서야 한다
  orientation-4.jpg · 방향
      EXIF 방향 4 · 화면에는 480×320 로 서야 한다
  orientation-5.jpg · 방향
      EXIF 방향 5 · 화면에는 320×480 로 서야 한다
  orientation-6.jpg · 방향
      EXIF 방향 6 · 화면에는 320×480 로 서야 한다
  orientation-7.jpg · 방향
      EXIF 방향 7 · 화면에는 320×480 로 서야 한다
  orientation-8.jpg · 방향
      EXIF 방향 8 · 화면에는 320×480 로 서야 한다
  pages-3.tif · 여러 장
      3 장이 들어 있다. Ctrl+PageDown 으로 넘겨 장마다 다른 그림이 나오는지, 마지막 장에서 더 넘어가지 않는지 본다
  turned.tif · 방향
      EXIF 방향 6 · 화면에는 400×600 로 서야 한다
EOT
)" "$(section '\[파일에서 사람이 봐야 하는 것\]')"

# Each file's own line, without its decode time and file size (which vary with the tools' versions).
same "verdict by file" "$(cat <<'EOT'
animated-5.gif | 320×240 | 8bit | 통과 3
camera-both.jpg | 1800×1200 | 8bit | 통과 3
camera-large-preview.jpg | 1800×1200 | 8bit | 통과 3
camera-orientation-6.jpg | 1800×1200 | 8bit | 통과 3
camera-stale-thumbnail.jpg | 1800×1200 | 8bit | 통과 3
camera-thumbnail.jpg | 1800×1200 | 8bit | 통과 3
gradient-16bit.png | 1024×256 16bit | 통과 2 | 실패 1
gradient-16bit.tif | 1024×256 16bit | 통과 3 | 실패 1
icc-tagged.jpg | 640×480 | 8bit | 통과 2
icc-tagged.png | 640×480 | 8bit | 통과 2
no-exif-1.jpg | 800×600 | 8bit | 통과 2
no-exif-2.jpg | 800×600 | 8bit | 통과 2
notes.txt | 목록에 담지 않는 형식
orientation-1.jpg | 480×320 | 8bit | 통과 3
orientation-2.jpg | 480×320 | 8bit | 통과 3
orientation-3.jpg | 480×320 | 8bit | 통과 3
orientation-4.jpg | 480×320 | 8bit | 통과 3
orientation-5.jpg | 480×320 | 8bit | 통과 3
orientation-6.jpg | 480×320 | 8bit | 통과 3
orientation-7.jpg | 480×320 | 8bit | 통과 3
orientation-8.jpg | 480×320 | 8bit | 통과 3
pages-3.tif | 900×1200 | 8bit | 통과 3
photo-24mp.jpg | 6000×4000 | 8bit | 통과 2
picture.webp | 열지 못함
progressive.jpg | 1200×800 | 8bit | 통과 2
raw-preview-full.dng | 400×300 | 8bit | 통과 4
raw-preview-small.dng | 160×120 | 8bit | 통과 4
still.gif | 320×240 | 8bit | 통과 3
transparent.png | 800×800 | 8bit | 통과 2
turned.tif | 600×400 | 8bit | 통과 3
사진 1.jpg | 1600×1000 | 8bit | 통과 3
사진 2.jpg | 1600×1000 | 8bit | 통과 3
사진 10.jpg | 1000×1500 | 8bit | 통과 3
EOT
)" "$(section '\[파일별\]' | sed '1d' |
  sed -E 's/^  //; s/ +[0-9]+\.[0-9] ms//; s/ +[0-9.]+ (B|KB|MB)//; s/ {2,}/ | /g; s/ +$//')"
for section in "[실패 " "[파일에서 사람이 봐야 하는 것]" "[해당 없음]" "[파일별]" "[사람만 답할 수 있는 것]"; do
  expect "section" "$section"
done
expect "text file" "  notes.txt · 열림 — 목록에 담지 않는 형식이다"
expect "text file by file" "목록에 담지 않는 형식"
grep -A1 -F "EXIF 자리가 없는 파일이라" "$report" | grep -q "no-exif-1.jpg, no-exif-2.jpg" ||
  { echo "FAIL: the JPEGs without EXIF are not one group"; failed=1; }
expect "RAW preview" "raw-preview-full.dng"

# nothing_checked <what> <path> <verdict>: the run names its target, says nothing was checked, and fails.
nothing_checked() {
  rc=0
  timeout 60 "$WINE_RUN" "$VESK_EXE" --self-check "$(win "$2")" </dev/null >"$report" 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || { echo "FAIL: $1: --self-check exited with $rc, not 1"; failed=1; }
  expect "$1" "  판정: **확인한 그림이 없다.** $3"
}
nothing_checked "empty folder" "$empty" "폴더에 이 프로그램이 여는 그림 파일이 없다"
expect "empty folder" "폴더에 파일이 없다."
expect "empty folder counts" "파일 0 개 · 통과 0 · 실패 0 · 사람이 봐야 함 12 · 해당 없음 0"
nothing_checked "missing folder" "$empty/none" "그 경로에는 폴더도 파일도 없다"
expect "missing folder" "그 경로에는 폴더도 파일도 없다."
cp "$dir/notes.txt" "$odd/"
nothing_checked "folder of no pictures" "$odd" "폴더에 이 프로그램이 여는 그림 파일이 없다"

# An empty file and a disguised one: what they are is said by their bytes.
: >"$odd/empty.jpg"
cp "$dir/transparent.png" "$odd/png-named.jpg"
rc=0
timeout 60 "$WINE_RUN" "$VESK_EXE" --self-check "$(win "$odd")" </dev/null >"$report" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: --self-check of pictures exited with $rc"; failed=1; }
expect "empty file" "  empty.jpg · 열림 — 빈 파일이다 (0 바이트). 열 그림이 없다"
grep -q "^  png-named.jpg .* 800×800 .*통과 [0-9]* · 확장자는 .jpg 인데 내용은 PNG 다\$" "$report" ||
  { echo "FAIL: the PNG named .jpg is not said to be a PNG:"; sed -n '/^\[파일별\]/,/^$/p' "$report"; failed=1; }
grep -q "판정:" "$report" && { echo "FAIL: a run that checked pictures says it checked none"; failed=1; }
exit "$failed"
