#!/bin/sh
# Twenty real starts with --exit-after-first-frame --timing-csv fill one CSV (the header once, every
# start-up point in every row) that --summarize judges; a CSV that starts with another header is
# left untouched and the run says so on its error output. Each start is killed after 60 s.
# VESK_VIEWER_OPTIONS (such as --render software) are passed to the viewer.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { printf 'Z:%s' "$1" | tr / '\\'; }
picture=$(win "$VESK_VIEWER_FIXTURES/landscape.jpg")
csv=$(win "$work/starts.csv")
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# start_once: one start; its exit code. What it wrote to its error output (its own or Wine's) is
# kept in start.err.
start_once() {
  timeout 60 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --exit-after-first-frame --timing-csv "$csv" "$picture" \
    </dev/null >/dev/null 2>"$work/start.err"
}
lines() { if [ -f "$work/starts.csv" ]; then wc -l <"$work/starts.csv"; else echo 0; fi; }
i=0
while [ "$i" -lt 20 ]; do
  before=$(lines)
  code=0
  start_once || code=$?
  if [ "$code" -ne 0 ] && [ "$(lines)" -eq "$before" ]; then
    # Under Wine a process now and then fails to start at all (once in several full runs of the
    # tests; here code 1 and no row): such a start is said and tried once more; a second failure
    # is the test's.
    echo "note: start $i ended with code $code before its report, tried again: $(cat "$work/start.err")"
    code=0
    start_once || code=$?
  fi
  [ "$code" -eq 0 ] || fail "start $i ended with code $code: $(cat "$work/start.err")"
  i=$((i + 1))
done
header=$(head -n 1 "$work/starts.csv" | tr -d '\r')
[ "$header" = "image,loader,com,window,open,d2d,bitmap,present,total" ] || fail "header '$header'"
rows=$(grep -c '^landscape\.jpg\(,[0-9]*\.[0-9][0-9][0-9]\)\{8\}'"$(printf '\r')"'$' "$work/starts.csv" || true)
[ "$rows" -eq 20 ] || fail "$rows well-formed rows, not 20:
$(cat "$work/starts.csv")"

timeout 60 "$WINE_RUN" "$VESK_EXE" --summarize "$csv" </dev/null >"$work/summary.txt" 2>/dev/null ||
  fail "--summarize ended with an error"
grep -q '^시작 시간 (실행 20 회, warm)$' "$work/summary.txt" || fail "no summary of 20 runs"
grep -Eq '^  판정: 95% [0-9]+\.[0-9]{2} ms, 목표 100\.00 ms — (통과|\*\*미달 [0-9]+\.[0-9]{2} ms\*\*)$' \
  "$work/summary.txt" || fail "no verdict line"
cat "$work/summary.txt"

printf 'image,hit,ms\r\na.jpg,1,3.00\r\n' >"$work/other.csv"
cp "$work/other.csv" "$work/other.before"
timeout 60 "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} --no-settings --exit-after-first-frame --timing-csv "$(win "$work/other.csv")" \
  "$picture" </dev/null >/dev/null 2>"$work/error.txt" || fail "the run on another CSV ended with code $?"
cmp -s "$work/other.csv" "$work/other.before" || fail "a CSV with another header was written to"
grep -qF "CSV 에 덧붙이지 않았다: " "$work/error.txt" || fail "the error output does not name the refused CSV"
[ "$failed" -eq 0 ] && echo "timing CSV: as expected"
exit "$failed"
