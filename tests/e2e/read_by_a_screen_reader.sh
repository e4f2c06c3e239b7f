#!/usr/bin/env bash
# The built desktop program read through the real accessibility bus (AT-SPI), as a screen
# reader reads it: on a private session bus and in an X server of its own, the program
# starts with the toolkit's accessibility bridge on; read_by_a_screen_reader.py reads the
# roles and names of the dialog's controls, invokes the actions of a mode and a unit button
# and checks their effect, then ends the program through its exit button's action.
#
# With --join-window, the program is started with a join script of a small set of parts, as
# a file manager opens one, and read_the_join_window.py reads the join window instead.
#
# Usage: read_by_a_screen_reader.sh TESSARON [--join-window]
# Exit status: 0 passed, 1 failed, 77 skipped (no X server, session bus or accessibility
# tools here).
#
# A run whose dialog never showed on the bus is tried once more from the start; nothing
# else is. Every wait is bounded; the trap ends the program and the X server on every exit, and the
# private bus ends with the inner run, together with the accessibility bus that it started;
# the outer run removes the test's folder.
set -euo pipefail

readonly kSkip=77
readonly kWaitSeconds=30
readonly kRunSeconds=150   # one run, all its waits together
readonly kNotOnBus=3       # the reader's status when the dialog never showed on the bus
here=$(cd "$(dirname "$0")" && pwd)

if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != --join-window ]; }; then
  echo "usage: $0 TESSARON [--join-window]" >&2
  exit 2
fi
app=$(realpath -- "$1")
join_window=${2:-}
[ -x "$app" ] || { echo "FAIL: $app is not an executable" >&2; exit 1; }

# The Debian interpreter: pyatspi is a Debian package, not one of a private Python.
python=/usr/bin/python3

# require_tools, use_own_folders, stop_child, start_xvfb and await_app_end, which the
# end-to-end tests share.
source "$here/x_server.sh"

if [ -z "${TESSARON_PRIVATE_BUS:-}" ]; then
  require_tools Xvfb dbus-run-session "$python" /usr/libexec/at-spi-bus-launcher
  if ! "$python" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: python3-pyatspi is not installed (scripts/install-deps installs it)"
    exit "$kSkip"
  fi
  # Everything the buses and the services they start see is the test's own: the session
  # bus passes its environment to the accessibility bus launcher that it starts, and the
  # launcher puts its socket in the runtime folder (the cache folder when there is none)
  # and names the bus on the X display it finds. With the caller's, two runs at once (two
  # build folders tested side by side) would share one socket, and a run from a desktop
  # session would announce its bus on that desktop's display.
  work=""
  trap '[ -z "$work" ] || rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM HUP
  # One run in a fresh folder, on a session bus of its own that starts the accessibility
  # bus on demand and ends, with it, when the inner run does.
  run_once() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-a11y.XXXXXX")
    mkdir -m 700 "$work/home" "$work/config" "$work/cache" "$work/data" "$work/runtime"
    local status=0
    (
      use_own_folders
      export TESSARON_A11Y_WORK="$work" TESSARON_PRIVATE_BUS=1
      exec timeout "$kRunSeconds" dbus-run-session -- bash "$0" "$@"
    ) || status=$?
    rm -rf "$work"
    work=""
    [ "$status" -ne 124 ] || echo "FAIL: the run did not end within $kRunSeconds seconds" >&2
    return "$status"
  }
  # A dialog that never shows on the bus may be a bus that a very loaded machine started
  # too slowly: that, and only that, is tried once more. A wrong name, role, state or
  # effect fails at once.
  status=0
  run_once "$@" || status=$?
  if [ "$status" -eq "$kNotOnBus" ]; then
    echo "-- the dialog did not show on the accessibility bus; once more, from the start"
    status=0
    run_once "$@" || status=$?
  fi
  [ "$status" -ne "$kNotOnBus" ] || status=1
  exit "$status"
fi

work=$TESSARON_A11Y_WORK
xvfb_pid=""
app_pid=""

cleanup() {
  stop_child "$app_pid"
  stop_child "$xvfb_pid"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Says what went wrong, with what the program and the X server said.
report() {
  echo "FAIL: $*" >&2
  for log in app xvfb; do
    if [ -s "$work/$log.log" ]; then
      echo "--- $log output:" >&2
      cat "$work/$log.log" >&2
    fi
  done
}

fail() {
  report "$@"
  exit 1
}

echo "-- starting Xvfb"
start_xvfb

# No setting of the person who runs the test reaches the program (the folders were made
# the test's own before the session bus started).
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset SESSION_MANAGER QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR NO_AT_BRIDGE

opened=()
reader=$here/read_by_a_screen_reader.py
if [ -n "$join_window" ]; then
  # Two parts of "film.avi" and the script that the split writes for them.
  mkdir "$work/set"
  printf 'first,' >"$work/set/film.aa"
  printf 'end' >"$work/set/film.ab"
  printf '%s\r\n' '@ECHO OFF' 'ECHO Tessaron by Brevimoor' 'ECHO Joining files...' \
    'COPY "film.aa" "film.avi"' 'COPY /B "film.avi"+"film.ab"' 'ECHO Done!' >"$work/set/film.bat"
  opened=("$work/set/film.bat")
  reader=$here/read_the_join_window.py
fi

echo "-- starting $app ${opened[*]} with the accessibility bridge on"
(cd "$HOME" && QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$app" "${opened[@]}") \
  >"$work/app.log" 2>&1 &
app_pid=$!

echo "-- reading it as a screen reader does"
status=0
# The reader imports accessibility_bus.py from its folder; no compiled copy of it is left
# in the source tree.
TESSARON_SET_FOLDER="$work/set" PYTHONDONTWRITEBYTECODE=1 timeout $((kWaitSeconds * 3)) \
  "$python" "$reader" || status=$?
if [ "$status" -eq "$kNotOnBus" ]; then
  report "the dialog did not show on the accessibility bus"
  exit "$kNotOnBus"
fi
[ "$status" -eq 0 ] || fail "the screen reader's view was not as expected"

# The exit button's action ends the program.
await_app_end "the exit button's action"
echo "PASS"
