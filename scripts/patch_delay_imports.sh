#!/bin/sh
# GNU ld fills the import table but leaves the PE delay-import directory (data directory 13) empty,
# so the file would not say that it delay-loads d2d1.dll and dwrite.dll. The delay libraries'
# descriptors lie side by side in .text$2, and delay_import_terminator.cpp places a zeroed descriptor
# right after them; this step points directory 13 at that run, then strips the file.
# Usage: patch_delay_imports.sh <exe>
set -eu
exe=$1
nm=x86_64-w64-mingw32-nm
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip

base=$($objdump -p "$exe" | awk '$1 == "ImageBase" { print $2 }')
[ -n "$base" ] || { echo "patch_delay_imports: no ImageBase in $exe" >&2; exit 1; }
syms=$($nm "$exe")
first=$(printf '%s\n' "$syms" | awk '$3 ~ /^__DELAY_IMPORT_DESCRIPTOR_/ { print $1 }' | sort | head -n 1)
last=$(printf '%s\n' "$syms" | awk '$3 ~ /^__DELAY_IMPORT_DESCRIPTOR_/ { print $1 }' | sort | tail -n 1)
term=$(printf '%s\n' "$syms" | awk '$3 == "vesk_delay_import_terminator" { print $1 }')
if [ -z "$first" ]; then
  $strip "$exe"   # nothing is delay-loaded (yet): just strip
  exit 0
fi
[ -n "$term" ] || { echo "patch_delay_imports: the terminator descriptor is missing" >&2; exit 1; }

first_rva=$(( 0x$first - 0x$base ))
last_rva=$(( 0x$last - 0x$base ))
term_rva=$(( 0x$term - 0x$base ))
if [ $(( last_rva + 32 )) -ne "$term_rva" ]; then
  echo "patch_delay_imports: the terminator does not follow the descriptors" >&2
  exit 1
fi
size=$(( term_rva + 32 - first_rva ))

pe=$(od -An -t u4 -j 60 -N 4 "$exe" | tr -d ' ')
magic=$(od -An -t u2 -j $(( pe + 24 )) -N 2 "$exe" | tr -d ' ')
[ "$magic" = 523 ] || { echo "patch_delay_imports: not a PE32+ file" >&2; exit 1; }
dir13=$(( pe + 24 + 216 ))

le32() {  # prints a 32-bit little-endian value as raw bytes
  v=$1
  printf "\\$(printf '%03o' $(( v & 255 )))\\$(printf '%03o' $(( (v >> 8) & 255 )))"
  printf "\\$(printf '%03o' $(( (v >> 16) & 255 )))\\$(printf '%03o' $(( (v >> 24) & 255 )))"
}
{ le32 "$first_rva"; le32 "$size"; } | dd of="$exe" bs=1 seek="$dir13" conv=notrunc status=none
$strip "$exe"
