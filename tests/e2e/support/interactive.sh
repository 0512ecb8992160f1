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
