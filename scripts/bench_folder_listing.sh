#!/bin/sh
# Times opening a folder of 10,000 picture names under Wine (reading the directory, then the
# folder list's extension filter and natural order) and counts, with an inotify watch on the
# folder, how many of its files were opened meanwhile. Prints figures; asserts nothing.
# Usage: bench_folder_listing.sh [windows-build-dir] [rounds]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
rounds=${2:-20}
build=$(cd "$build" && pwd)
folder=$build/bench_folder
state=$build/wine

cmake --build "$build" --target folder_listing_bench -j2 >/dev/null

# The pictures are empty files: listing reads names only.
if [ ! -f "$folder.complete" ]; then
  rm -rf "$folder"
  mkdir -p "$folder"
  python3 - "$folder" <<'PY'
import os, sys
folder = sys.argv[1]
names = ([f"IMG_{i:04d}.JPG" for i in range(1, 5001)] +
         [f"사진 {i}.jpg" for i in range(1, 2001)] +
         [f"DSC{i:05d}.ARW" for i in range(1, 1001)] +
         [f"scan {i}.png" for i in range(1, 1001)] +
         [f"clip {i}.heic" for i in range(1, 501)] +
         [f"Screenshot ({i}).PNG" for i in range(1, 501)])
assert len(names) == 10000
for name in names:
    open(os.path.join(folder, name), "w").close()
PY
  touch "$folder.complete"
fi

# Start the build's Wine prefix unless it is already running, and stop it again only then.
started=0
if ! { [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; }; then
  "$root/scripts/wine.sh" start "$state" >/dev/null
  started=1
fi

ready=$build/bench_watch.ready
stop=$build/bench_watch.stop
count=$build/bench_watch.count
rm -f "$ready" "$stop" "$count"
python3 - "$folder" "$ready" "$stop" "$count" <<'PY' &
import ctypes, os, select, struct, sys
folder, ready, stop, count_file = sys.argv[1:5]
IN_OPEN = 0x20
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init1(os.O_NONBLOCK)
libc.inotify_add_watch(fd, folder.encode(), IN_OPEN)
open(ready, "w").close()
opened = 0
def drain():
    global opened
    while True:
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            return
        i = 0
        while i < len(data):
            _, _, _, length = struct.unpack_from("iIII", data, i)
            if data[i + 16:i + 16 + length].rstrip(b"\0"):  # a named entry: a file in the folder
                opened += 1
            i += 16 + length
while not os.path.exists(stop):
    select.select([fd], [], [], 0.1)
    drain()
drain()
with open(count_file, "w") as f:
    f.write(str(opened))
PY
watcher=$!
while [ ! -f "$ready" ]; do sleep 0.05; done

winfolder="Z:$(echo "$folder" | tr '/' '\\')"
status=0
"$root/scripts/wine.sh" run "$state" "$build/folder_listing_bench.exe" "$winfolder" "$rounds" || status=$?

touch "$stop"
wait "$watcher"
echo "  files opened in the folder during the runs: $(cat "$count")"
rm -f "$ready" "$stop" "$count"
[ "$started" = 1 ] && "$root/scripts/wine.sh" stop "$state"
exit "$status"
