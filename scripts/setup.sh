#!/bin/sh
# Installs, on Debian 12, whatever the build and the tests need and the machine lacks.
set -eu
packages="cmake ninja-build g++ googletest libbenchmark-dev g++-mingw-w64-x86-64-posix wine64 xvfb xauth
imagemagick libimage-exiftool-perl fonts-nanum fonts-noto-cjk icc-profiles-free xdotool x11-utils clang
libclang-rt-14-dev libx11-dev libxtst-dev libjpeg-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
