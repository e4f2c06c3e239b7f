# Shell functions that the end-to-end tests source. They expect `work` (the test's own
# folder), `kWaitSeconds`, `kSkip` (the status of a skipped test), `app_pid` (the program's
# process, empty when none) and a function `fail MESSAGE` that reports and ends the test.

# Skips the test, with status kSkip, when one of the tools named is not installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
      exit "$kSkip"
    fi
  done
}

# Gives the shell and what it starts HOME and the XDG folders in the test's own folder
# (home, config, cache, data and runtime, which the caller makes), and no display, session
# bus or accessibility bus of the caller's: a run from a desktop session, or two runs at
# once, would otherwise share them. For a subshell that starts a session bus of its own.
use_own_folders() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
  export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
}

# Ends a child of ours: TERM, a bounded wait, then KILL.
stop_child() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Starts an X server of the test's own, its output in $work/xvfb.log; sets xvfb_pid and
# exports DISPLAY. -displayfd lets the server pick a free display number and report it
# when it is ready.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local deadline=$((SECONDS + kWaitSeconds))
  until [ -s "$work/display" ] && grep -q '^[0-9]' "$work/display"; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    [ "$SECONDS" -lt "$deadline" ] || fail "Xvfb reported no display"
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$work/display" | tr -d '[:space:]')"
}

# Waits for the program (app_pid) to end after WHAT, at most kWaitSeconds, and fails unless
# it ended with status EXPECTED (0 when not given).
await_app_end() {
  local what=$1 expected=${2:-0} status=0
  local deadline=$((SECONDS + kWaitSeconds))
  while [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end after $what"
    sleep 0.1
  done
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq "$expected" ] || fail "the program ended with status $status after $what"
}
