#!/bin/sh
# --memory after thirty flips prints the stages of a decode and of a change of picture and judges
# the peak, and the peak stays within its bound: the program's own base on this road (the peak of a
# run that shows one picture of the same folder and exits), plus the cache's budget, plus the
# pictures in flight (the worker's decode and its converted copy, and the presenter's copy of the one
# on screen: three pictures); the cache's own count stays within its budget. The flips' transition
# CSV summarises to the transition report. --frame-stats after real
# zoom and pan input (xdotool) and two flips prints frame times and the hit rate. Every run is
# bounded; the viewer is killed if the script ends early. VESK_VIEWER_OPTIONS (such as --render
# software) are passed to the viewer.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work=$(mktemp -d)
pid=""
trap 'xdotool keyup ctrl >/dev/null 2>&1 || true; [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
win() { printf 'Z:%s' "$1" | tr / '\\'; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }
has() { grep -qF -- "$2" "$1" || fail "no '$2' in:
$(cat "$1")"; }

budget_mb=16
rc=0
timeout 60 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --memory --cache-mb "$budget_mb" \
  --exit-after-first-frame "$(win "$VESK_VIEWER_FIXTURES/fifty/p01.jpg")" </dev/null >"$work/base.txt" 2>/dev/null ||
  rc=$?
[ "$rc" -eq 0 ] || fail "--memory of one picture: exit code $rc"
rc=0
timeout 90 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --memory --cache-mb "$budget_mb" \
  --auto-advance 30 --transition-csv "$(win "$work/flips.csv")" "$(win "$VESK_VIEWER_FIXTURES/fifty")" </dev/null \
  >"$work/memory.txt" 2>/dev/null || rc=$?
[ "$rc" -eq 0 ] || fail "--memory: exit code $rc"
mb() { sed -n "s/^  $2 \([0-9][0-9.]*\) MB.*/\1/p" "$1" | head -n 1; }
base=$(mb "$work/base.txt" "최대 작업 집합")
peak=$(mb "$work/memory.txt" "최대 작업 집합")
cache=$(mb "$work/memory.txt" "그 가운데 캐시가 스스로 센 최대")
one=$(mb "$work/memory.txt" "한 장")
if [ -z "$base" ] || [ -z "$peak" ] || [ -z "$cache" ] || [ -z "$one" ]; then
  fail "the memory reports lack a figure (base '$base', peak '$peak', cache '$cache', one picture '$one')"
else
  bound=$(awk -v b="$base" -v c="$budget_mb" -v o="$one" 'BEGIN { printf "%.1f", b + c + 3 * o }')
  echo "memory: peak $peak MB; bound $bound MB = base $base + budget $budget_mb + 3 × $one; cache's own peak $cache MB"
  awk -v p="$peak" -v l="$bound" 'BEGIN { exit !(p <= l) }' || fail "the peak $peak MB is above its bound $bound MB"
  awk -v c="$cache" -v l="$budget_mb" 'BEGIN { exit !(c <= l) }' || fail "the cache counted $cache MB, above its $budget_mb MB budget"
fi
for line in "메모리 — fifty" "  최대 작업 집합 " "  한 장을 푸는 동안 — " "  한 장을 바꾸는 동안 — " \
            "    앞 장 놓기 " "    새 장 받기 " "    비트맵 올리기 " "    그린 뒤 " "  가장 무거웠던 장: p" \
            "  캐시가 한 일: 읽기 "; do
  has "$work/memory.txt" "$line"
done
grep -Eq '^  판정: (통과|\*\*미달\*\* \(목표를 [0-9.]+ MB 넘었다\))$' "$work/memory.txt" || fail "--memory: no verdict"
rows=$(($(wc -l <"$work/flips.csv") - 1))
[ "$rows" -eq 30 ] || fail "the transition CSV holds $rows rows, not 30"
timeout 60 "$WINE_RUN" "$VESK_EXE" --summarize "$(win "$work/flips.csv")" </dev/null >"$work/flips.txt" 2>/dev/null ||
  fail "--summarize of the transition CSV failed"
has "$work/flips.txt" "전환 시간 (입력부터 화면에 뜰 때까지)"
grep -Eq '^  선읽기 적중률: [0-9.]+% \([0-9]+/30\)$' "$work/flips.txt" || fail "no hit rate over 30 flips"

"$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --frame-stats "$(win "$VESK_VIEWER_FIXTURES/twenty")" </dev/null \
  >"$work/frames.txt" 2>/dev/null &
pid=$!
poll() {  # poll <seconds> <command...>
  limit=$1
  shift
  end=$(($(date +%s) + limit))
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.05
  done
}
found() { W=$(xdotool search --name '^1/20 — t01\.jpg — [0-9]' 2>/dev/null | head -n 1); [ -n "$W" ]; }
poll 40 found || { echo "FAIL: the window never showed 1/20 — t01.jpg"; exit 1; }
xdotool windowfocus "$W" 2>/dev/null || true
title_is() { xdotool getwindowname "$W" | grep -Eq "$1"; }
xdotool key Right
poll 10 title_is '^2/20 — ' || fail "Right did not flip"
xdotool key Left
poll 10 title_is '^1/20 — ' || fail "Left did not flip back"
set -- $(xdotool getwindowgeometry "$W" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
x=$(($1 + 200))
y=$(($2 + 200))
xdotool key plus key plus key 1 key Right key Down key Left key Up
xdotool mousemove "$x" "$y" mousedown 1 mousemove $((x - 60)) "$y" mousemove $((x - 120)) "$y" mouseup 1
xdotool keydown ctrl click 4 click 5 keyup ctrl key 0
sleep 1
xdotool key Escape
gone() { ! kill -0 "$pid" 2>/dev/null; }
poll 30 gone || fail "Esc did not quit the viewer"
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "--frame-stats: exit code $rc"
grep -Eq '^  한 프레임 그리기: 표본 [1-9][0-9]*, 평균 ' "$work/frames.txt" || fail "no frame times:
$(cat "$work/frames.txt")"
grep -Eq '^  선읽기 적중률: [0-9.]+% \([0-9]+/2\)$' "$work/frames.txt" || fail "no hit rate over two flips:
$(cat "$work/frames.txt")"
has "$work/frames.txt" "캐시 최대 사용량: "
[ "$failed" -eq 0 ] && echo "memory and frame statistics: as expected"
exit "$failed"
