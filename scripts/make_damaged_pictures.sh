#!/bin/sh
# Makes the damaged-picture set from the project's test pictures (scripts/make_test_pictures.sh):
# each picture cut at many lengths, bytes inverted in its head and in its body, a block of its body
# overwritten, its declared width and height made huge or zero; right bytes behind a wrong
# extension; empty files of every family; camera-style JPEGs whose preview structures lie (a
# thumbnail past the end, a thumbnail length that overflows, a Multi-Picture index that loops); a
# sound PNG whose header says 40000 × 40000, too large to decode (Wine's PNG codec writes past what
# it allocated on it). Well over 200 files, none of which may take the viewer down. Made again
# whenever one of the scripts is newer than the folder's last making.
# Usage: make_damaged_pictures.sh <test-picture folder> <folder>
set -eu
src=$1
out=$2
here=$(dirname "$0")
[ "$out/.complete" -nt "$0" ] && [ "$out/.complete" -nt "$here/make_test_pictures.sh" ] &&
  [ "$out/.complete" -nt "$here/huge_png.py" ] && exit 0
"$here/make_test_pictures.sh" "$src"
rm -rf "$out"
mkdir -p "$out"

size_of() { wc -c <"$1" | tr -d ' '; }
# put_bytes <file> <offset> <byte>...: written in place with one dd
put_bytes() {
  pb_file=$1 pb_at=$2  # sh has no local variables: names of their own
  shift 2
  pb_octal=""
  for b in "$@"; do pb_octal="$pb_octal\\$(printf %03o "$b")"; done
  printf "$pb_octal" | dd of="$pb_file" bs=1 seek="$pb_at" conv=notrunc 2>/dev/null
}
# invert <file> <offset> <count>: every bit of `count` bytes from `offset` turned over
invert() {
  # shellcheck disable=SC2046
  put_bytes "$1" "$2" $(od -An -tu1 -v -j"$2" -N"$3" "$1" | awk '{for (i = 1; i <= NF; i++) print 255 - $i}')
}
put_be16() { put_bytes "$1" "$2" $(($3 >> 8 & 255)) $(($3 & 255)); }
put_be32() { put_bytes "$1" "$2" $(($3 >> 24 & 255)) $(($3 >> 16 & 255)) $(($3 >> 8 & 255)) $(($3 & 255)); }
put_le16() { put_bytes "$1" "$2" $(($3 & 255)) $(($3 >> 8 & 255)); }
put_le32() { put_bytes "$1" "$2" $(($3 & 255)) $(($3 >> 8 & 255)) $(($3 >> 16 & 255)) $(($3 >> 24 & 255)); }
le16_at() { od -An -tu1 -j"$2" -N2 "$1" | awk '{print $1 + 256 * $2}'; }
le32_at() { od -An -tu1 -j"$2" -N4 "$1" | awk '{print $1 + 256 * ($2 + 256 * ($3 + 256 * $4))}'; }

# set_size <file> <extension> <width> <height>: the declared size in the format's own header
# (JPEG frame header, PNG IHDR, GIF logical screen, little-endian TIFF IFD0); other files stay.
set_size() {
  case $2 in
    jpg)
      at=$(LC_ALL=C grep -obUaP '\xFF[\xC0\xC1\xC2]' "$1" | head -1 | cut -d: -f1)
      [ -n "$at" ] && { put_be16 "$1" $((at + 5)) "$4"; put_be16 "$1" $((at + 7)) "$3"; } ;;
    png)
      put_be32 "$1" 16 "$3"; put_be32 "$1" 20 "$4" ;;
    gif)
      put_le16 "$1" 6 $(($3 & 65535)); put_le16 "$1" 8 $(($4 & 65535)) ;;
    tif|dng)
      [ "$(head -c 2 "$1")" = II ] || return 0
      ifd=$(le32_at "$1" 4)
      n=$(le16_at "$1" "$ifd")
      [ "$n" -gt 64 ] && n=64
      od -An -tu2 -v -j$((ifd + 2)) -N$((12 * n)) "$1" | tr -s ' \n' '  ' | awk '{for (i = 1; i + 1 <= NF; i += 6) print (i - 1) / 6, $i, $(i + 1)}' |
      while read -r i tag type; do
        e=$((ifd + 2 + 12 * i))
        v=$3
        [ "$tag" = 257 ] && v=$4
        if [ "$tag" = 256 ] || [ "$tag" = 257 ]; then
          if [ "$type" = 3 ]; then put_le16 "$1" $((e + 8)) $((v & 65535)); else put_le32 "$1" $((e + 8)) "$v"; fi
        fi
      done ;;
  esac
}

for path in "$src"/*; do
  name=$(basename "$path")
  case $name in photo-24mp.jpg|notes.txt) continue ;; esac  # the large one is slow to decode under Wine
  stem=${name%.*}
  ext=${name##*.}
  total=$(size_of "$path")
  # Cut at fixed lengths inside the headers and at fractions of the file, and one byte short.
  for n in 1 8 64 $((total / 4)) $((total / 2)) $((total * 3 / 4)) $((total - 1)); do
    head -c "$n" "$path" >"$out/$stem.cut-$n.$ext"
  done
  cp "$path" "$out/$stem.head-inverted.$ext"
  invert "$out/$stem.head-inverted.$ext" 2 14
  cp "$path" "$out/$stem.body-inverted.$ext"
  invert "$out/$stem.body-inverted.$ext" $((total / 2)) 16
  cp "$path" "$out/$stem.body-overwritten.$ext"
  head -c 512 /dev/zero | tr '\0' '\377' | dd of="$out/$stem.body-overwritten.$ext" bs=1 seek=$((total / 3)) \
    conv=notrunc 2>/dev/null
  case $ext in jpg|png|gif|tif|dng)
    cp "$path" "$out/$stem.size-huge.$ext"
    set_size "$out/$stem.size-huge.$ext" "$ext" 65535 65535
    [ "$ext" = png ] || [ "$ext" = tif ] || [ "$ext" = dng ] && set_size "$out/$stem.size-huge.$ext" "$ext" 2147483647 2147483647
    cp "$path" "$out/$stem.size-zero.$ext"
    set_size "$out/$stem.size-zero.$ext" "$ext" 0 0 ;;
  esac
done

# An IFD0 entry of a type no classic TIFF reader knows: BigTIFF's LONG8, SLONG8 and IFD8, and a
# number beyond every table. The entry is one the pixels do not need (page number, software, date,
# white point; else the last), so a codec can still open the file and be asked for its metadata;
# its count is made 1, so the value stays in the file.
for tif in "$src/pages-3.tif" "$src/raw-preview-full.dng"; do
  [ "$(head -c 2 "$tif")" = II ] || continue
  base=$(basename "$tif")
  ifd=$(le32_at "$tif" 4)
  n=$(le16_at "$tif" "$ifd")
  index=$(od -An -tu2 -v -j$((ifd + 2)) -N$((12 * n)) "$tif" | tr -s ' \n' '  ' |
    awk -v n="$n" '{for (i = 1; i <= NF; i += 6) tag[(i - 1) / 6] = $i}
                   END {for (k = 0; k < n; k++) if (tag[k] == 297 || tag[k] == 305 || tag[k] == 306 || tag[k] == 318) {print k; exit}
                        print n - 1}')
  entry=$((ifd + 2 + 12 * index))
  for type in 16 17 18 4000; do
    f="$out/${base%.*}.entry-type-$type.${base##*.}"
    cp "$tif" "$f"
    put_le16 "$f" $((entry + 2)) "$type"
    put_le32 "$f" $((entry + 4)) 1
  done
done

# Right bytes behind a wrong extension, and a text behind a picture's.
cp "$src/no-exif-1.jpg" "$out/jpeg-named.png"
cp "$src/transparent.png" "$out/png-named.jpg"
cp "$src/pages-3.tif" "$out/tiff-named.gif"
cp "$src/animated-5.gif" "$out/gif-named.bmp"
cp "$src/raw-preview-full.dng" "$out/raw-named.jpg"
cp "$src/picture.webp" "$out/webp-named.png"
cp "$src/notes.txt" "$out/text-named.jpg"
cp "$src/notes.txt" "$out/text-named.tif"
camera() { python3 "$here/camera_jpeg.py" damage "$src/$1" "$out/$2" "$3"; }
camera camera-both.jpg camera-thumbnail-past-end.jpg thumbnail-past-end
camera camera-both.jpg camera-thumbnail-length-overflow.jpg thumbnail-length-overflow
camera camera-both.jpg camera-mpf-loop.jpg mpf-loop
for ext in jpg png gif bmp tif dng webp; do
  : >"$out/empty.$ext"
done
python3 "$here/huge_png.py" "$out/huge-40000.png" 40000 40000 5000
touch "$out/.complete"
