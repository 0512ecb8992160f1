#!/bin/sh
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for the given number of seconds,
# seeded from fuzz/corpus/<target>/ when that folder exists. Not part of CI.
# Usage: scripts/fuzz.sh [seconds] [target...]      (default: 60 seconds, every target)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
targets=$*
[ -n "$targets" ] || targets=$(cd build/fuzz && ls *_fuzz 2>/dev/null)
status=0
for t in $targets; do
  work="build/fuzz/corpus-$t"
  mkdir -p "$work"
  seeds=""
  [ -d "fuzz/corpus/$t" ] && seeds="fuzz/corpus/$t"
  echo "== $t for ${seconds} s"
  if ! "build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="build/fuzz/$t-" "$work" $seeds 2>"build/fuzz/$t.log"; then
    status=1
    echo "   FAILED: see build/fuzz/$t.log"
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "build/fuzz/$t.log" | tail -n 2 | sed 's/^/   /'
done
exit $status
