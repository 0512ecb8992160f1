#!/bin/sh
# Builds everything and runs every test: the portable code natively (plain, and under AddressSanitizer
# with UBSan), the picture cache and its worker under ThreadSanitizer with a bounded stress
# (VESK_STRESS_SECONDS, 5 by default), then vesk.exe and the Windows-side tests under Wine in a
# virtual display.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
build_and_test() {
  echo "== $1"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j2
  ctest --preset "$1" --timeout 600
}
build_and_test native
build_and_test native-asan
# Only the cache's tests are built under ThreadSanitizer: a race added to the cache fails here.
echo "== native-tsan"
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan -j2 --target cache_race_tests
VESK_STRESS_SECONDS=${VESK_STRESS_SECONDS:-5} ctest --preset native-tsan -R cache_race_tests --timeout 600
build_and_test windows
