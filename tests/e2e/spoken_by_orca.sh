#!/usr/bin/env bash
# The built desktop program used with the keyboard alone under a real screen reader, Orca,
# in a Russian session, with what Orca speaks read from its debug log: on a private session
# bus, with HOME and the XDG folders of the test's own, in an X server of its own with a
# window manager, with speech-dispatcher speaking through espeak-ng into libao's null
# device. spoken_by_orca.py presses the keys and checks what Orca says.
#
# Usage: spoken_by_orca.sh TESSARON HOLD_LEASE SLOW_COPY
# SLOW_COPY is a library preloaded into the program that slows its copy while a file of the
# run holds a rate, so that a split moves through its parts for seconds as on a slow medium.
# Exit status: 0 passed, 1 failed, 77 skipped (Orca or another tool is missing here).
# With TESSARON_ORCA_RECORD=1 every step is tried and the utterances are printed, pass or
# fail (to hear a program that does not pass).
#
# A run that fails is tried once more from the start. Every wait is bounded; the trap ends
# what the run started.
set -euo pipefail

readonly kSkip=77
readonly kWaitSeconds=30
readonly kRunSeconds=170  # one run, all its waits together
readonly kNotSpoken=3     # the driver's status when Orca never spoke of the dialog
readonly kOrcaLock=/tmp/tessaron-orca.lock  # one for the machine, as Orca's --replace is
readonly kLockSeconds=360  # another run's two tries, at most
here=$(cd "$(dirname "$0")" && pwd)

if [ $# -ne 3 ]; then
  echo "usage: $0 TESSARON HOLD_LEASE SLOW_COPY" >&2
  exit 2
fi
app=$(realpath -- "$1")
hold_lease=$(realpath -- "$2")
slow_copy=$(realpath -- "$3")
[ -x "$app" ] || { echo "FAIL: $app is not an executable" >&2; exit 1; }

# The Debian interpreter: Orca and pyatspi are Debian packages.
python=/usr/bin/python3

# require_tools, use_own_folders, stop_child and start_xvfb, which the end-to-end tests
# share.
source "$here/x_server.sh"

if [ -z "${TESSARON_ORCA_WORK:-}" ]; then
  require_tools Xvfb openbox xdotool setxkbmap dbus-run-session orca speech-dispatcher \
    localedef script flock "$python" /usr/libexec/at-spi-bus-launcher
  if ! ls /usr/lib/speech-dispatcher-modules/sd_espeak-ng >/dev/null 2>&1; then
    echo "SKIP: speech-dispatcher-espeak-ng is not installed (scripts/install-deps installs it)"
    exit "$kSkip"
  fi
  work=""
  trap '[ -z "$work" ] || rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM HUP
  # Orca, started with --replace, ends every other Orca of the same user on the machine
  # (and without it refuses to start beside one): two runs of this test at once, in the
  # test runs of two builds on one machine, would end each other's screen reader mid-run.
  # The runs take turns through a lock held by this shell alone (its run does not inherit
  # it, so that nothing left behind by a run keeps it).
  exec 9>>"$kOrcaLock"
  if ! flock -w "$kLockSeconds" 9; then
    echo "FAIL: another run of this test held Orca for over $kLockSeconds seconds" >&2
    exit 1
  fi
  run_once() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-orca.XXXXXX")
    mkdir -m 700 "$work/home" "$work/config" "$work/cache" "$work/data" "$work/runtime" \
      "$work/locale" "$work/out"
    # A Russian locale of the test's own: the system's list of locales is left alone.
    localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" 2>"$work/localedef.log" || {
      echo "FAIL: no Russian locale: $(cat "$work/localedef.log")" >&2
      return 1
    }
    local status=0
    (
      use_own_folders
      unset SPEECHD_ADDRESS SPEECHD_HOST SPEECHD_PORT
      export TESSARON_ORCA_WORK="$work"
      exec 9>&-
      exec timeout "$kRunSeconds" dbus-run-session -- bash "$0" "$@"
    ) || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne "$kNotSpoken" ]; then
      # Orca's whole log, every event it heard, stays in the folder the test ran in.
      tr -d '\r' <"$work/orca.log" >"orca-debug.log" 2>/dev/null &&
        echo "Orca's debug log: $PWD/orca-debug.log" >&2
      for log in app orca-errors speech-dispatcher; do
        [ -s "$work/$log.log" ] && { echo "--- $log:"; grep -v qt.accessib "$work/$log.log" | tail -n 40; } >&2
      done
    fi
    rm -rf "$work"
    work=""
    [ "$status" -ne 124 ] || echo "FAIL: the run did not end within $kRunSeconds seconds" >&2
    return "$status"
  }
  # On a loaded machine a key or an event can be lost between the X server, Orca and the
  # program: a run that fails is tried once more from the start, and fails only when the
  # second fails too (a program that speaks wrongly fails both).
  status=0
  run_once "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "-- the run failed (status $status); once more, from the start"
    status=0
    run_once "$@" || status=$?
  fi
  [ "$status" -ne "$kNotSpoken" ] || status=1
  exit "$status"
fi

work=$TESSARON_ORCA_WORK
xvfb_pid=""
wm_pid=""
orca_pid=""
app_pid=""

cleanup() {
  stop_child "$app_pid"
  stop_child "$orca_pid"
  stop_child "$wm_pid"
  stop_child "$xvfb_pid"
  # speech-dispatcher, started by Orca, ends with the session bus's run; it is ended here
  # so that it does not outlive the folder it logs to.
  [ ! -s "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" ] ||
    stop_child "$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid")"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

echo "-- starting Xvfb and openbox"
start_xvfb
# The Russian keyboard beside the Latin one: the access keys are Cyrillic letters.
setxkbmap -layout us,ru
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!

# The Russian session: its locale, and speech that Orca sends to espeak-ng through a
# speech-dispatcher of its own, which writes its sound to libao's null device.
export LOCPATH="$work/locale" LANG=ru_RU.UTF-8 LANGUAGE=ru
unset LC_ALL LC_MESSAGES
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
CONF
echo "default_driver=null" >"$HOME/.libao"

# Nothing of the person who runs the test reaches the program.
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset SESSION_MANAGER QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR NO_AT_BRIDGE

# Orca writes its debug log block by block to a file; to a terminal it writes it line by
# line, so it runs on one (script's) and the log is read as it grows.
echo "-- starting Orca"
script -q -f -e -c "orca --replace --debug-file=/dev/stdout 2>\"$work/orca-errors.log\"" \
  "$work/orca.log" >/dev/null 2>&1 </dev/null &
orca_pid=$!
deadline=$((SECONDS + kWaitSeconds))
until grep -aq "SPEECH OUTPUT" "$work/orca.log" 2>/dev/null; do
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended at start"
  [ "$SECONDS" -lt "$deadline" ] || exit "$kNotSpoken"
  sleep 0.1
done

# A source of 3,000,000 bytes: three parts of 1.44 MB.
head -c 3000000 /dev/zero >"$work/home/film.bin"

echo "-- starting $app"
# Under the sanitizers, leaks are not looked for here: the toolkit's accessibility bridge
# leaks a copy of a key event each time the screen reader's key listener does not answer in
# time, as happens on a loaded machine. The widget tests look for leaks of the program's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The copy slows down while $work/copy-rate holds a rate (the slow split's step writes it).
export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
(cd "$HOME" && exec env LD_PRELOAD="$slow_copy" TESSARON_SLOW_COPY_RATE_FILE="$work/copy-rate" \
  "$app") >"$work/app.log" 2>&1 &
app_pid=$!

status=0
"$python" "$here/spoken_by_orca.py" "$work/orca.log" "$work/home/film.bin" "$work/out/part" \
  "$hold_lease" "$work/copy-rate" || status=$?
[ "$status" -eq 0 ] || exit "$status"

# Alt+Ы ended the program.
deadline=$((SECONDS + kWaitSeconds))
while kill -0 "$app_pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end after Alt+Ы"
  sleep 0.1
done
wait "$app_pid" || fail "the program ended with status $?"
app_pid=""
echo "PASS"
