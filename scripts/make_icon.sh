#!/bin/sh
# Draws the program icon: a white "뵹" on a rounded blue-to-teal tile, at 256, 48, 32 and 16 pixels.
# Usage: make_icon.sh <out.ico>
set -eu
out=$1
font=/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
[ -f "$font" ] || font=$(fc-match -f '%{file}' 'NanumGothic:bold')
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 256x256 gradient:'#2f6fd6-#17a398' "$tmp/fill.png"
convert -size 256x256 xc:none -fill white -draw 'roundrectangle 8,8 247,247 44,44' "$tmp/mask.png"
convert "$tmp/fill.png" "$tmp/mask.png" -alpha off -compose CopyOpacity -composite "$tmp/tile.png"
convert "$tmp/tile.png" -font "$font" -pointsize 168 -fill white -gravity center \
        -annotate +0+6 '뵹' "$tmp/icon256.png"
convert "$tmp/icon256.png" -define icon:auto-resize=256,48,32,16 "$out"
