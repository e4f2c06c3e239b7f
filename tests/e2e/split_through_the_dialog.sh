#!/usr/bin/env bash
# End-to-end run of the built desktop program, as a person would use it, in an X server
# of its own: start the program, choose the source and the destination by typing their
# paths into the real file choosers, press Split, check the parts and the join script on
# disk; split again while a helper holds the second part back, so that the progress window
# shows, click its "Отмена" and check that nothing was left; open the About box from the
# dialog's window menu, and close the dialog with Esc. Then start the program with the join
# script as a file manager does, press "Собрать" in its join window with the keyboard, and
# compare the rebuilt file with the source byte for byte. Last, start it with the source
# and end a split that waits for the helper with SIGTERM: nothing may be left, and the
# status is that of the signal.
# Screenshots of the main dialog after the split and of the About box are kept in SHOT_DIR,
# and one of the whole screen when a step fails.
#
# Usage: split_through_the_dialog.sh TESSARON SHOT_DIR [HOLD_LEASE]
# HOLD_LEASE is the helper that holds a file lease (tests/e2e/hold_lease.cpp); without it,
# or where leases are not available, the cancelled split is left out.
# Exit status: 0 passed, 1 failed, 77 skipped (no X server or no xdotool here).
#
# Every wait is a bounded poll; the trap ends the program and the X server on every exit.
set -euo pipefail

readonly kSkip=77
readonly kWaitSeconds=30  # longest wait for one step; generous for a loaded machine

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 TESSARON SHOT_DIR [HOLD_LEASE]" >&2
  exit 2
fi
app=$(realpath -- "$1")
shot_dir=$2
hold_lease=${3:-}

# require_tools, stop_child, start_xvfb and await_app_end, which the end-to-end tests share.
source "$(dirname "$0")/x_server.sh"

require_tools Xvfb xdotool import identify
[ -x "$app" ] || { echo "FAIL: $app is not an executable" >&2; exit 1; }
mkdir -p "$shot_dir"
rm -f "$shot_dir/e2e-failure.png" "$shot_dir/e2e-progress-window.png"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaron-e2e.XXXXXX")
xvfb_pid=""
app_pid=""
holder_pid=""

cleanup() {
  stop_child "$holder_pid"
  stop_child "$app_pid"
  stop_child "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

step() { echo "-- $*"; }

# Reports a failure with what the program and the X server said and what the screen
# showed, and ends the test.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "$xvfb_pid" ]; then
    timeout "$kWaitSeconds" import -display "$DISPLAY" -window root "$shot_dir/e2e-failure.png" 2>/dev/null &&
      echo "the screen at the failure: $shot_dir/e2e-failure.png" >&2
  fi
  if [ -n "$xvfb_pid" ]; then
    echo "visible windows:" >&2
    for id in $(timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null); do
      echo "  $id \"$(timeout 5 xdotool getwindowname "$id" 2>/dev/null)\"" >&2
    done
  fi
  if app_running && command -v gdb >/dev/null; then
    echo "--- the program's threads:" >&2
    timeout 60 gdb -p "$app_pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
  fi
  for log in app xvfb; do
    if [ -s "$work/$log.log" ]; then
      echo "--- $log output:" >&2
      cat "$work/$log.log" >&2
    fi
  done
  exit 1
}

# Polls COMMAND until it succeeds, at most kWaitSeconds; fails with WHAT otherwise.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + kWaitSeconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    app_running || fail "the program ended while waiting for $what"
    sleep 0.1
  done
}

app_running() { [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; }

# Prints the ids of the visible windows titled exactly TITLE; false when there is none.
# xdotool dies of an X error when a window vanishes while it looks at it (a completion
# popup closing, a dialog going away); the search is then made again.
find_windows() {
  local title=$1 ids
  for _ in $(seq 20); do
    if ids=$(timeout "$kWaitSeconds" xdotool search --onlyvisible --name "^${title}\$" 2>"$work/search.err"); then
      echo "$ids"
      return 0
    fi
    grep -q 'X Error' "$work/search.err" || return 1
  done
  fail "xdotool keeps failing: $(cat "$work/search.err")"
}

no_window_titled() { ! find_windows "$1" >/dev/null; }

# The id of the one visible window titled exactly TITLE, waiting for it.
window_titled() {
  local title=$1 ids
  wait_until "a window titled \"$title\"" find_windows "$title" >/dev/null
  ids=$(find_windows "$title")
  [ "$(wc -l <<<"$ids")" -eq 1 ] || fail "more than one window titled \"$title\": $ids"
  echo "$ids"
}

# Runs one xdotool command, bounded in time.
x11() { timeout "$kWaitSeconds" xdotool "$@" || fail "xdotool $* failed"; }

# Gives WINDOW the keyboard focus. There is no window manager to do it.
focus() { x11 windowfocus --sync "$1"; }

# Saves WINDOW as a PNG at PATH once it has been painted (more than a couple of colours).
screenshot() {
  local window=$1 path=$2
  painted() {
    timeout "$kWaitSeconds" import -window "$window" "$path" 2>/dev/null &&
      [ "$(identify -format '%k' "$path" 2>/dev/null || echo 0)" -gt 8 ]
  }
  wait_until "window $window to be painted" painted
  echo "screenshot: $path"
}

# --- An X server and a home of our own ----------------------------------------------
step "starting Xvfb"
start_xvfb
echo "display $DISPLAY"

# No setting of the person who runs the test reaches the program, and no session bus is
# started for it.
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" NO_AT_BRIDGE=1
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset XAUTHORITY SESSION_MANAGER QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR

# --- Start the program as a person would ----------------------------------------------
step "starting $app"
(cd "$HOME" && exec "$app") >"$work/app.log" 2>&1 &
app_pid=$!

main=$(window_titled Tessaron)
read -r main_w main_h < <(timeout "$kWaitSeconds" xdotool getwindowgeometry --shell "$main" |
  awk -F= '$1=="WIDTH"{w=$2} $1=="HEIGHT"{h=$2} END{print w, h}')
echo "main dialog: window $main, $main_w x $main_h"

# Clicks BUTTON (1 left, 3 right) at X, Y dialog units of the main dialog. The window has
# no frame here, so its size is the dialog's client area of 268 x 202 units.
click_at_units() {
  local x=$1 y=$2 button=$3
  # No --sync: it waits for the pointer to move, forever when it is already there. The
  # server takes the move and the click in order.
  x11 mousemove --window "$main" $((x * main_w / 268)) $((y * main_h / 202)) click "$button"
}

# Clicks the centre of the control at X, Y, W x H dialog units.
click_control() { click_at_units $(($1 + $3 / 2)) $(($2 + $4 / 2)) 1; }

# True when the program shows a window besides the main dialog (a popup menu, say).
# Searched by process, since a popup has no title of its own.
other_window_shown() {
  local ids
  for _ in $(seq 20); do
    if ids=$(timeout "$kWaitSeconds" xdotool search --onlyvisible --pid "$app_pid" 2>"$work/search.err"); then
      grep -qvx "$main" <<<"$ids"
      return
    fi
    grep -q 'X Error' "$work/search.err" || return 1
  done
  return 1
}

# Clicks the control at X, Y, W x H dialog units until a window titled TITLE shows, at
# most three times. Without a window manager the toolkit sometimes drops input that comes
# right after a file chooser closed (the X focus falls back to the root window when the
# chooser goes); a second click is harmless, since a modal window blocks the dialog.
click_until_window() {
  local title=$1
  shift
  for _ in 1 2 3; do
    click_control "$@"
    local deadline=$((SECONDS + 5))
    while [ "$SECONDS" -lt "$deadline" ]; do
      find_windows "$title" >/dev/null && return 0
      app_running || fail "the program ended while waiting for \"$title\""
      sleep 0.1
    done
    echo "no \"$title\" yet: clicking again"
  done
  fail "no window titled \"$title\" after three clicks"
}

# Types PATH into the file-name field of the file chooser titled TITLE and accepts it with
# Return; the chooser must close.
choose_in_file_chooser() {
  local title=$1 path=$2 chooser
  chooser=$(window_titled "$title")
  focus "$chooser"
  x11 type --delay 15 "$path"
  x11 key Return
  wait_until "the \"$title\" chooser to close" no_window_titled "$title"
}

# --- A source and a destination folder --------------------------------------------------
# Every 8-byte record of the source is different, so a part out of place or a byte lost
# shows in the comparison. 3,600,000 bytes in parts of 1 MB (1,000,000 bytes) gives four
# parts, the last one of 600,000 bytes.
source="$work/my source.bin"
seq -f '%07.0f' 0 449999 >"$source"
mkdir "$work/out"
dest="$work/out/part"

# --- Choose the source: the focus starts on its browse button ---------------------------
step "source browse button (the first tab stop) opens the Open chooser"
focus "$main"
x11 key space
choose_in_file_chooser Open "$source"

# --- Choose the destination with its browse button -------------------------------------
step "the destination browse button opens the Save As chooser"
click_until_window "Save As" 211 30 50 14  # "П&уть"
choose_in_file_chooser "Save As" "$dest"

# --- Part size 1 (MB), then Split --------------------------------------------------------
step "part size 1 MB, then Split"
focus "$main"
click_control 102 113 58 14  # the part-size edit
x11 key ctrl+a
x11 type 1
click_control 155 181 50 14  # "Ра&зрезать"

# The join script is written after the last part; once it is whole the run has ended.
expected_script="$work/expected.bat"
printf '%s\r\n' '@ECHO OFF' 'ECHO Tessaron by Brevimoor' 'ECHO Joining files...' \
  'COPY "part.aa" "my source.bin"' \
  'COPY /B "my source.bin"+"part.ab"+"part.ac"+"part.ad"' 'ECHO Done!' >"$expected_script"
script_is_whole() { cmp -s "$dest.bat" "$expected_script"; }
wait_until "the join script $dest.bat" script_is_whole

step "checking the parts on disk"
listing=$(cd "$work/out" && ls -1)
expected_listing=$(printf '%s\n' part.aa part.ab part.ac part.ad part.bat)
[ "$listing" = "$expected_listing" ] ||
  fail "the destination folder holds $(tr '\n' ' ' <<<"$listing")instead of $(tr '\n' ' ' <<<"$expected_listing")"
for part in aa ab ac; do
  size=$(stat -c %s "$dest.$part")
  [ "$size" -eq 1000000 ] || fail "part .$part has $size bytes, not 1000000"
done
cat "$dest.aa" "$dest.ab" "$dest.ac" "$dest.ad" | cmp - "$source" ||
  fail "the parts joined in order differ from the source"
echo "four parts and the join script, the parts joined equal to the source"
# The form now shows both paths, the source's length and the plan of four parts.
screenshot "$main" "$shot_dir/e2e-main-dialog.png"

# --- A long split, cancelled from its progress window ----------------------------------
# The same source into another folder, where a helper holds a lease on part.ab (left there
# by an earlier split): the run writes part.aa and then waits to open part.ab until the
# lease is given up, long enough for the progress window to show and be clicked.

# The ids of the program's visible windows titled "Tessaron" besides the main dialog.
progress_windows() {
  local ids
  ids=$(find_windows Tessaron) || return 1
  grep -vx "$main" <<<"$ids"
}

# True when the image files A and B differ in any pixel.
images_differ() {
  local diff
  diff=$(compare -metric AE "$1" "$2" /dev/null 2>&1 || true)
  [ "${diff%% *}" != 0 ]
}

# Starts the lease helper on FILE (a part left by an earlier split), with holder_go the
# pipe that tells it to give the lease up; false when leases are not available here.
holder_out="$work/holder.out"
start_holder() {
  rm -f "$work/holder.in" "$holder_out"
  # The helper reads its go from a pipe that this shell keeps open until it says go.
  mkfifo "$work/holder.in"
  "$hold_lease" "$1" <"$work/holder.in" >"$holder_out" 2>"$work/holder.log" &
  holder_pid=$!
  exec {holder_go}>"$work/holder.in"
  wait_until "the lease helper" eval 'holder_says held || holder_ended'
  holder_says held && return 0
  exec {holder_go}>&-
  holder_pid=""
  return 1
}
holder_says() { grep -qx "$1" "$holder_out" 2>/dev/null; }
holder_ended() { ! kill -0 "$holder_pid" 2>/dev/null; }
# Tells the helper to give its lease up and waits for it to end.
release_holder() {
  echo go >&"$holder_go"
  exec {holder_go}>&-
  wait "$holder_pid" || true
  holder_pid=""
}

# Chooses DEST with the destination's browse button and clicks Split until the run has
# reached the part that the helper holds.
split_until_held() {
  click_until_window "Save As" 211 30 50 14
  choose_in_file_chooser "Save As" "$1"
  # As after the first chooser, the click that follows a closing chooser may be dropped;
  # once the run has begun, the dialog takes no input, so a second click does nothing.
  local begun=""
  for _ in 1 2 3; do
    focus "$main"
    click_control 155 181 50 14  # "Ра&зрезать"
    local deadline=$((SECONDS + 5))
    while [ "$SECONDS" -lt "$deadline" ]; do
      holder_says broken && begun=yes && break
      app_running || fail "the program ended while waiting for the run"
      sleep 0.1
    done
    [ -n "$begun" ] && break
    echo "the run has not reached part.ab yet: clicking Split again"
  done
  [ -n "$begun" ] || fail "the run did not reach part.ab after three clicks on Split"
}

long_split_with_cancel() {
  local out2="$work/out2" line progress w h
  mkdir "$out2"
  printf 'from an earlier split' >"$out2/part.ab"
  if ! start_holder "$out2/part.ab"; then
    echo "file leases are not available here ($(cat "$work/holder.log")); the cancelled split is left out"
    return 0
  fi

  step "the destination browse button, then Split again"
  split_until_held "$out2/part"

  step "the progress window shows over the dialog; its \"Отмена\" cancels"
  wait_until "the progress window" progress_windows >/dev/null
  progress=$(progress_windows)
  [ "$(wc -l <<<"$progress")" -eq 1 ] || fail "more than one window besides the main dialog: $progress"
  screenshot "$progress" "$shot_dir/e2e-progress-window.png"
  read -r w h < <(timeout "$kWaitSeconds" xdotool getwindowgeometry --shell "$progress" |
    awk -F= '$1=="WIDTH"{w=$2} $1=="HEIGHT"{h=$2} END{print w, h}')
  # The button sits in the window's lower right corner, inside the layout's margins; the
  # click shows as the button turning unavailable. The pointer rests on the button before
  # and after, so that its hover look is in both pictures.
  local clicked=""
  for _ in 1 2 3; do
    x11 mousemove --window "$progress" $((w - 31)) $((h - 21))
    sleep 0.3
    timeout "$kWaitSeconds" import -window "$progress" "$work/before.png" || fail "no picture of the progress window"
    x11 click 1
    local deadline=$((SECONDS + 5))
    while [ "$SECONDS" -lt "$deadline" ]; do
      timeout "$kWaitSeconds" import -window "$progress" "$work/after.png" 2>/dev/null &&
        images_differ "$work/before.png" "$work/after.png" && clicked=yes && break
      sleep 0.2
    done
    [ -n "$clicked" ] && break
    echo "the click on \"Отмена\" did not show: clicking again"
  done
  [ -n "$clicked" ] || fail "\"Отмена\" did not take the click"

  step "the run stops, removes what it wrote and shows no message"
  release_holder
  folder_empty() { [ -z "$(ls -A "$out2")" ]; }
  wait_until "the parts of the cancelled run to be removed" folder_empty
  wait_until "the progress window to close" eval '! progress_windows >/dev/null'
  # A message of the run would be a window titled "Tessaron" too; none comes.
  sleep 1
  ! progress_windows >/dev/null || fail "a window besides the main dialog shows after the cancel"
  folder_empty || fail "the cancelled run left $(ls -A "$out2" | tr '\n' ' ')"
  echo "the progress window showed, \"Отмена\" cancelled, nothing was left"
}
if [ -n "$hold_lease" ]; then
  long_split_with_cancel
fi

# --- The About box from the dialog's window menu --------------------------------------
step "right click on the dialog's free area opens the window menu; A chooses About"
focus "$main"
click_at_units 40 188 3  # left of "Выч&ислить", outside every control
wait_until "the window menu" other_window_shown
x11 key a  # "&About Tessaron..."
about=$(window_titled "About Tessaron")
screenshot "$about" "$shot_dir/e2e-about-box.png"
focus "$about"
x11 key Escape
wait_until "the About box to close" no_window_titled "About Tessaron"

# --- Close the dialog; the program ends --------------------------------------------------
step "Esc closes the main dialog"
focus "$main"
x11 key Escape
await_app_end "Esc"

# --- Get the file back: the program started with the join script -------------------------
# As a file manager's "Open with" starts it: the join window instead of the main dialog,
# whose output is the source's name in the folder of the parts.
step "started with the join script, the program shows the join window"
(cd "$HOME" && exec "$app" "$dest.bat") >>"$work/app.log" 2>&1 &
app_pid=$!
join=$(window_titled "Собрать из частей")
no_window_titled Tessaron || fail "the main dialog shows beside the join window"
screenshot "$join" "$shot_dir/e2e-join-window.png"

step "Собрать, pressed with the keyboard, rebuilds the file beside the parts"
# The focus starts on "Путь"; Tab reaches "Проверить", then "Собрать".
focus "$join"
x11 key Tab Tab space
done_box=$(window_titled Tessaron)
rebuilt="$work/out/my source.bin"
cmp "$rebuilt" "$source" || fail "the rebuilt file differs from the source"
listing=$(cd "$work/out" && ls -1)
expected_listing=$(printf '%s\n' "my source.bin" part.aa part.ab part.ac part.ad part.bat)
[ "$listing" = "$expected_listing" ] ||
  fail "the folder of the parts holds $(tr '\n' ' ' <<<"$listing")after the join"
echo "the rebuilt file equals the source byte for byte"
focus "$done_box"
x11 key Return
wait_until "the message to close" no_window_titled Tessaron

step "Esc closes the join window; the program ends"
focus "$join"
x11 key Escape
await_app_end "Esc in the join window"

# --- A split ended by SIGTERM, as a logout or kill ends the program ----------------------
# The program started with the source, as a file manager does; a split waits at the part
# that the helper holds, and SIGTERM cancels it as "Отмена" does: what it wrote is removed,
# and the program ends with the status that the command line gives the signal.
split_ended_by_a_signal() {
  local out3="$work/out3"
  mkdir "$out3"
  printf 'from an earlier split' >"$out3/part.ab"
  step "started with the source, a split that SIGTERM ends"
  (cd "$HOME" && exec "$app" "$source") >>"$work/app.log" 2>&1 &
  app_pid=$!
  main=$(window_titled Tessaron)
  read -r main_w main_h < <(timeout "$kWaitSeconds" xdotool getwindowgeometry --shell "$main" |
    awk -F= '$1=="WIDTH"{w=$2} $1=="HEIGHT"{h=$2} END{print w, h}')
  if ! start_holder "$out3/part.ab"; then
    echo "file leases are not available here; the split ended by a signal is left out"
    stop_child "$app_pid"
    app_pid=""
    return 0
  fi
  split_until_held "$out3/part"
  kill -TERM "$app_pid"
  release_holder
  await_app_end SIGTERM 143  # 128 + 15, as tessaron-cli ends
  [ -z "$(ls -A "$out3")" ] || fail "the split ended by SIGTERM left $(ls -A "$out3" | tr '\n' ' ')"
  echo "SIGTERM cancelled the split, nothing was left, the status was 143"
}
if [ -n "$hold_lease" ]; then
  split_ended_by_a_signal
fi
if [ -s "$work/app.log" ]; then
  echo "--- program output:"
  cat "$work/app.log"
fi
echo "PASS"
