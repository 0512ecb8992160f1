#!/bin/sh
# The decision records in docs/adr: each number belongs to one record, each record's title carries
# its own file's number, and every "ADR-NNNN" named in the code, the tests, the README or the other
# documents is a record that exists.
# Usage: decision_records.sh <source folder>
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

numbers=$(ls docs/adr | sed -n 's/^ADR-\([0-9]\{4\}\)-.*\.md$/\1/p')
[ -n "$numbers" ] || fail "no decision records in docs/adr"
for n in $(printf '%s\n' "$numbers" | sort | uniq -d); do
  fail "ADR-$n is the number of more than one record: $(ls docs/adr | grep "^ADR-$n-" | tr '\n' ' ')"
done
for f in docs/adr/ADR-*.md; do
  n=$(basename "$f" | cut -c5-8)
  head -n 1 "$f" | grep -q "^# ADR-$n: " || fail "$f is titled '$(head -n 1 "$f")'"
done
for n in $(grep -rhoE 'ADR-[0-9]{4}' src lx tests docs README.md | sort -u | cut -c5-8); do
  printf '%s\n' "$numbers" | grep -qx "$n" || fail "ADR-$n is named but no record has that number"
done
[ "$failed" -eq 0 ] && echo "decision records: $(printf '%s\n' "$numbers" | wc -l) records, numbers distinct"
exit "$failed"
