#!/bin/sh
# The viewer against the damaged-picture set (scripts/make_damaged_pictures.sh): --self-check names
# every file on a line of its own with a verdict; the viewer opened on the folder flips through all
# of it with --auto-advance and exits with code 0; damaged files opened alone with
# --exit-after-first-frame exit normally (every VESK_DAMAGED_STEP-th file, 8 unless set; 1 opens
# every one). The viewer runs take VESK_VIEWER_OPTIONS (the presenter's road). Every run is bounded
# in time; a crash shows as a non-zero exit code.
set -eu
DISPLAY=$(cat "$VESK_BUILD_DIR/wine/display")
export DISPLAY
dir=$VESK_DAMAGED_PICTURES
folder="Z:$(printf '%s' "$dir" | tr / '\\')"
step=${VESK_DAMAGED_STEP:-8}
report=$(mktemp)
trap 'rm -f "$report"' EXIT
failed=0
count=$(ls "$dir" | wc -l)

rc=0
timeout 300 "$WINE_RUN" "$VESK_EXE" --self-check "$folder" </dev/null >"$report" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: --self-check exited with code $rc"; failed=1; }
grep -q "^파일 $count 개 · " "$report" || { echo "FAIL: the self-check does not count $count files"; failed=1; }
lines=$(sed -n '/^\[파일별\]$/,/^\[사람만/p' "$report" | grep -c '^  ' || true)
[ "$lines" -eq "$count" ] || { echo "FAIL: $lines lines under [파일별] for $count files"; failed=1; }
ls "$dir" | while IFS= read -r name; do
  grep -q "^  $name .*\(통과\|열지 못함\|목록에 담지 않는 형식\)" "$report" || { echo "FAIL: no verdict line for $name"; exit 1; }
done || failed=1
echo "self-check: $(grep '^파일 ' "$report")"

rc=0
# shellcheck disable=SC2086  # the options are words of their own
timeout 600 "$WINE_RUN" "$VESK_EXE" --no-settings ${VESK_VIEWER_OPTIONS:-} --auto-advance $((count - 1)) "$folder" </dev/null >/dev/null 2>&1 || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: --auto-advance over the set exited with code $rc (124: still running after 600 s)"; failed=1; }
echo "auto-advance: $((count - 1)) flips, exit code $rc"

i=0
alone=0
bad=0
for name in $(ls "$dir" | tr ' ' '?'); do  # '?' stands for a space, the glob finds the file again
  i=$((i + 1))
  [ $(((i - 1) % step)) -eq 0 ] || continue
  for path in "$dir"/$name; do
    rc=0
    # shellcheck disable=SC2086
    timeout 60 "$WINE_RUN" "$VESK_EXE" --no-settings ${VESK_VIEWER_OPTIONS:-} --exit-after-first-frame \
      "Z:$(printf '%s' "$path" | tr / '\\')" </dev/null >/dev/null 2>&1 || rc=$?
    alone=$((alone + 1))
    [ "$rc" -eq 0 ] || { echo "FAIL: $(basename "$path") alone exited with code $rc"; bad=$((bad + 1)); }
  done
done
echo "alone: $alone files opened one by one, $bad did not exit normally"
[ "$bad" -eq 0 ] || failed=1
exit "$failed"
