#!/bin/sh
# --idle-cpu 10 ends by itself with exit code 0 and judges a still picture (it settled in one 2 s
# round and counted no timer); an animated GIF and a running slideshow are measured but not
# judged (timer 4 listed as ours; diagnosis of the slideshow); a window closed while the watch
# waits for the cache to settle ends the run at once with nothing measured. The four runs go side
# by side; each is killed after 60 s.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
work=$(mktemp -d)
pids=""
trap 'kill $pids 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/still" "$work/close"
cp "$VESK_VIEWER_FIXTURES/landscape.jpg" "$work/still/still.jpg"
cp "$VESK_VIEWER_FIXTURES/landscape.jpg" "$work/close/closing-soon.jpg"
win() { printf 'Z:%s' "$1" | tr / '\\'; }

run() {  # run <name> <arguments...>: the report in $work/<name>.txt, the exit code in $work/<name>.rc
  name=$1
  shift
  (rc=0; timeout 60 "$WINE_RUN" "$VESK_EXE" --no-settings "$@" </dev/null >"$work/$name.txt" 2>/dev/null || rc=$?
   echo "$rc" >"$work/$name.rc") &
  pids="$pids $!"
}
run still --idle-cpu 10 "$(win "$work/still/still.jpg")"
run animated --idle-cpu 10 "$(win "$VESK_VIEWER_FIXTURES/gif/animated.gif")"
run slideshow --idle-cpu 10 --slideshow-ms 500 "$(win "$work/still/still.jpg")"
run close --idle-cpu 10 "$(win "$work/close/closing-soon.jpg")"

# Close the last one as soon as its window is up: the watch is still settling then (2 s at least).
end=$(($(date +%s) + 40))
W=""
while [ -z "$W" ] && [ "$(date +%s)" -lt "$end" ]; do
  W=$(xdotool search --name 'closing-soon\.jpg' 2>/dev/null | head -n 1 || true)
done
if [ -n "$W" ]; then
  xdotool windowfocus "$W" 2>/dev/null || true
  xdotool key Escape 2>/dev/null || true
fi
wait

failed=0
fail() { echo "FAIL: $*"; failed=1; }
has() { grep -qF -- "$2" "$work/$1.txt" || fail "$1: no '$2' in:
$(cat "$work/$1.txt")"; }
lacks() { ! grep -qF -- "$2" "$work/$1.txt" || fail "$1: '$2' should not be in:
$(cat "$work/$1.txt")"; }
for name in still animated slideshow close; do
  [ "$(cat "$work/$name.rc")" = 0 ] || fail "$name: exit code $(cat "$work/$name.rc") (124: still running after 60 s)"
done

has still "유휴 CPU — still.jpg"
has still "  자리 잡기: 2.0 초 기다린 뒤부터 쟀다
"
lacks still "타이머 "
lacks still "판정: 하지 않음"
grep -Eq '^  판정: (통과|\*\*미달\*\*)' "$work/still.txt" || fail "still: not judged"

has animated "  판정: 하지 않음 (재는 동안 애니메이션이 돌았다. 유휴를 잰 값이 아니다)"
grep -Eq '^    타이머 4 번: [0-9]+ 번  ← 우리 타이머다$' "$work/animated.txt" || fail "animated: timer 4 is not listed as ours"

has slideshow ", 슬라이드쇼 500 ms"
has slideshow "  판정: 하지 않음 (재는 동안 스스로 넘어갔다. 유휴를 잰 값이 아니다)"
has slideshow "  어디를 볼 것인가: **이 값은 유휴가 아니다.** 재는 동안 슬라이드쇼가"

if [ -z "$W" ]; then
  fail "close: the window never appeared"
else
  has close "  판정: 하지 않음 (자리를 잡는 동안 창이 닫혀 잰 것이 없다)"
  lacks close "메시지 고리"
fi
[ "$failed" -eq 0 ] && echo "idle CPU: all four runs as expected"
exit "$failed"
