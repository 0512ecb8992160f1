#!/bin/sh
# Builds everything and runs every test: the portable code natively (plain, and under AddressSanitizer
# with UBSan), then vesk.exe and the Windows-side tests under Wine in a virtual display.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
for preset in native native-asan windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2
  ctest --preset "$preset" --timeout 600
done
