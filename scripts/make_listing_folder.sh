#!/bin/sh
# Makes the folder the folder-listing tests read. It is made on the Linux side because Windows
# cannot create two names that differ only in letter case in one folder; the tests mark some of
# the files hidden or system themselves. The files are empty: listing never opens them.
# Usage: make_listing_folder.sh <folder>
set -eu
out=$1
rm -rf "$out"
mkdir -p "$out/folder.jpg"
cd "$out"
touch "사진 1.jpg" "사진 2.jpg" "사진 10.jpg" "Photo.jpg" "photo.jpg" "PHOTO.JPG" \
      "notes.txt" "noext" ".dot.jpg" "hidden.jpg" "system.png" "readonly.gif"
