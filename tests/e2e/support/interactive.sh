# What the scripts that drive the viewer with real X input share; sourced, not run.
# fail <text>: counts a failure and gives up after four, so that a broken viewer ends the run soon.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
  [ "$failures" -lt 4 ] || { echo "too many failures, giving up"; exit 1; }
}
# poll <seconds> <command...>: true once the command succeeds, false when the time is up.
poll() {
  limit=$1
  shift
  end=$(($(date +%s) + limit))
  until "$@"; do
    [ "$(date +%s)" -lt "$end" ] || return 1
    sleep 0.05
  done
}
# start_viewer <title pattern> <viewer arguments...>: starts the viewer in the background (in
# $viewer_dir when set; its standard output into $viewer_out when set) and waits up to 40 s for its
# window of that title; sets pid and W. Wine now
# and then starts a process that never shows a window: such a start is told in a "note:" line with
# what the process left, and tried once more; a second one returns false.
start_viewer() {
  pattern=$1
  shift
  for try in 1 2; do
    start_log="${TMPDIR:-/tmp}/vesk-start.$$.$try"
    (cd "${viewer_dir:-.}" && exec "$WINE_RUN" "$VESK_EXE" ${VESK_VIEWER_OPTIONS:-} "$@") </dev/null >"${viewer_out:-/dev/null}" 2>"$start_log" &
    pid=$!
    if poll 40 viewer_window_titled "$pattern"; then rm -f "$start_log"; return 0; fi
    state=ended
    kill -0 "$pid" 2>/dev/null && state=running
    echo "note: start $try showed no window titled $pattern in 40 s (process $state; its windows:" \
      "$(xdotool search --all --pid "$pid" 2>/dev/null | while read -r w; do printf "'%s' " "$(xdotool getwindowname "$w")"; done);" \
      "its errors: $(tr '\n' ' ' <"$start_log"))"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$start_log"
  done
  return 1
}
viewer_window_titled() { W=$(xdotool search --all --pid "$pid" --name "$1" 2>/dev/null | head -n 1); [ -n "$W" ]; }
