#!/bin/sh
# Following the open folder under Wine, a 100,000-file folder against a 100-file one, for one or
# two builds in the same run (VESK_BEFORE names the other executable). For each build and folder:
#   - the first picture (its name in the title) and the count in the title, from the process start;
#   - from the first picture to the flip of a Right key pressed as soon as it is up;
#   - from one file added, removed or renamed in (unlisted name to a listed one) to the title's count;
#   - a camera-style import of 500 files at 100 a second (each written in three pieces): the
#     viewer's processor share meanwhile (utime+stime of its process over the wall time) and when
#     the title's count settles after the last file;
#   - the window thread's time per note of the folder follower, from the program's frame report
#     (only builds that have it).
# The folders hold two real pictures (a.jpg, b.jpg) and empty files: listing reads names only.
# Not a test: it prints figures and judges nothing.
# Usage: [VESK_BEFORE=/path/to/old/vesk.exe] [VESK_FOLLOW_SIZES="100 100000"] bench_folder_follow.sh [windows-build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
build=$(cd "$build" && pwd)
state=$build/wine
cmake --build "$build" --target vesk -j2 >/dev/null

started=0
if ! { [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; }; then
  "$root/scripts/wine.sh" start "$state" >/dev/null
  started=1
fi
export DISPLAY="$(cat "$state/display")"

python3 - "$root" "$build" "$state" "${VESK_BEFORE:-}" <<'PY'
import os, re, shutil, subprocess, sys, threading, time

root, build, state, before = sys.argv[1:5]
wine_sh = os.path.join(root, "scripts", "wine.sh")
work = os.path.join(build, "bench_follow")
builds = ([("before", before)] if before else []) + [("this build", os.path.join(build, "vesk.exe"))]

def winpath(p):
    return "Z:" + p.replace("/", "\\")

def make_folder(n):
    folder = os.path.join(work, f"f{n}")
    marker = folder + ".complete"
    if not os.path.exists(marker):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, colour in (("a.jpg", "rgb(220,30,30)"), ("b.jpg", "rgb(30,200,40)")):
            subprocess.run(["convert", "-size", "640x400", f"xc:{colour}", "-quality", "90",
                            os.path.join(folder, name)], check=True)
        for i in range(n - 2):
            open(os.path.join(folder, f"IMG_{i:06d}.JPG"), "w").close()
        open(marker, "w").close()
    return folder

def window(pid, pattern):
    r = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", pattern],
                       capture_output=True, text=True)
    ids = r.stdout.split()
    return ids[0] if ids else None

def title(w):
    r = subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True)
    return r.stdout.strip()

timeouts = []

def poll(check, limit, what=""):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        v = check()
        if v:
            return v
        time.sleep(0.01)
    timeouts.append(what)
    return None

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime

def count_is(w, n):
    return lambda: re.match(rf"^\d+/{n} ", title(w))

def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2] if xs else float("nan")

def run(label, exe, folder, n):
    report = os.path.join(work, "report.txt")
    out = open(report, "w")
    t0 = time.monotonic()
    p = subprocess.Popen([wine_sh, "run", state, exe, "--no-settings", "--frame-stats",
                          winpath(os.path.join(folder, "a.jpg"))], stdout=out, stderr=subprocess.DEVNULL,
                         stdin=subprocess.DEVNULL)
    res = {}
    try:
        w = poll(lambda: window(p.pid, r"a\.jpg"), 60)
        if w is None:
            print(f"  {label}: no window"); return
        res["first"] = time.monotonic() - t0
        up = time.monotonic()
        subprocess.run(["xdotool", "windowfocus", w], stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "--window", w, "Right"])
        poll(lambda: "b.jpg" in title(w), 60, "flip")
        res["flip"] = time.monotonic() - up
        poll(count_is(w, n), 60, "count")
        res["count"] = time.monotonic() - t0
        time.sleep(1.0)

        src = os.path.join(folder, "a.jpg")
        ops = {"added": [], "removed": [], "renamed in": []}
        for k in range(5):
            new = os.path.join(folder, f"new_{k}.jpg")
            t = time.monotonic(); shutil.copyfile(src, new)
            poll(count_is(w, n + 1), 20, "add"); ops["added"].append(time.monotonic() - t)
            time.sleep(0.5)
            t = time.monotonic(); os.unlink(new)
            poll(count_is(w, n), 20, "remove"); ops["removed"].append(time.monotonic() - t)
            time.sleep(0.5)
            part = os.path.join(folder, f"ren_{k}.part")
            shutil.copyfile(src, part)
            time.sleep(0.5)
            t = time.monotonic(); os.rename(part, os.path.join(folder, f"ren_{k}.jpg"))
            poll(count_is(w, n + 1), 20, "rename"); ops["renamed in"].append(time.monotonic() - t)
            os.unlink(os.path.join(folder, f"ren_{k}.jpg"))
            poll(count_is(w, n), 20)
            time.sleep(0.5)
        res["ops"] = {k: median(v) for k, v in ops.items()}

        # The camera: 500 files, one each 10 ms, each in three writes.
        data = open(src, "rb").read()
        thirds = [data[: len(data) // 3], data[len(data) // 3 : 2 * len(data) // 3], data[2 * len(data) // 3 :]]
        ticks0, wall0 = cpu_ticks(p.pid), time.monotonic()
        last = [0.0]
        def camera():
            start = time.monotonic()
            for i in range(500):
                with open(os.path.join(folder, f"cam_{i:04d}.jpg"), "wb") as f:
                    for piece in thirds:
                        f.write(piece); f.flush()
                delay = start + (i + 1) * 0.01 - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
            last[0] = time.monotonic()
        writer = threading.Thread(target=camera); writer.start(); writer.join()
        poll(count_is(w, n + 500), 120, "camera count")
        settled = time.monotonic()
        ticks1 = cpu_ticks(p.pid)
        hz = os.sysconf("SC_CLK_TCK")
        res["cpu"] = (ticks1 - ticks0) / hz / (settled - wall0)
        res["settle"] = settled - last[0]
        # Closed by a real key press, once the worker has read ahead: the report comes on exit.
        time.sleep(3)
        subprocess.run(["xdotool", "windowfocus", w], stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "Escape"])
        try:
            p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            print(f"  {label}: the viewer did not close within 60 s of Esc", flush=True)
    finally:
        if p.poll() is None:
            p.kill(); p.wait()
        out.close()
        for name in os.listdir(folder):
            if name.startswith(("cam_", "new_", "ren_")):
                os.unlink(os.path.join(folder, name))
    text = open(report, encoding="utf-8", errors="replace").read()
    news = [l.strip() for l in text.splitlines() if "바뀐 파일만" in l or "폴더 전체 목록" in l]
    print(f"  {label}, {n} files:" + (f" (waits that ran out: {', '.join(timeouts)})" if timeouts else ""))
    timeouts.clear()
    print(f"    first picture {res['first']*1000:.0f} ms, count in title {res['count']*1000:.0f} ms, "
          f"first picture to Right's flip {res['flip']*1000:.0f} ms")
    print("    one file to the title's count (median of 5): " +
          ", ".join(f"{k} {v*1000:.0f} ms" for k, v in res["ops"].items()))
    print(f"    500 files at 100/s: viewer CPU {res['cpu']*100:.1f} %, count settled {res['settle']*1000:.0f} ms "
          "after the last file")
    for l in news:
        print("    window thread per note — " + l, flush=True)

os.makedirs(work, exist_ok=True)
sizes = [int(x) for x in os.environ.get("VESK_FOLLOW_SIZES", "100 100000").split()]
folders = [(n, make_folder(n)) for n in sizes]
for label, exe in builds:
    print(f"{label}: {exe}")
    for n, folder in folders:
        run(label, exe, folder, n)
PY
status=$?
[ "$started" = 1 ] && "$root/scripts/wine.sh" stop "$state"
exit "$status"
