#!/usr/bin/env bash
# Usage: dialog_end_to_end.sh TESSARON DRIVE_DIALOG LINUX_CLI WORK SHOT_DIR
#
# tessaron.exe as a user starts it, under Wine in the X server and Wine prefix that
# with_display.sh gives it (run through that script), on a desktop of Wine's own drawing so
# that the windows have their frames: started with a source as its argument, a part size
# typed, the destination chosen in the Save As dialog and "Разрезать" pressed, all through
# window messages from another process (DRIVE_DIALOG); the parts and the join script are
# compared byte for byte with the Linux program's split of the same plan. Then the About box
# is opened from the window menu and closed, and the dialog closed, after which the program
# must have ended with status 0. Screenshots of the screen with the dialog after the split
# (and of the dialog's window alone) and with the About box are kept in SHOT_DIR, and one of
# the screen when a step fails.
# Exit status: 0 passed, 1 failed, 77 skipped (no Linux program or no screenshot tool).
set -euo pipefail
tessaron=$1 drive=$2 linux=$3 work=$4 shot_dir=$5
readonly kSkip=77 kWaitSeconds=60
app_pid=""
fail() {
  echo "FAIL: $1" >&2
  import -window root "$shot_dir/windows-e2e-failure.png" 2>/dev/null || true
  exit 1
}
source "$(dirname "$0")/../e2e/x_server.sh"
require_tools import convert winepath
if [ ! -x "$linux" ]; then
  echo "SKIP: no Linux tessaron-cli at $linux (build the default preset first)"
  exit "$kSkip"
fi
trap 'stop_child "$app_pid"' EXIT
rm -rf "$work"
mkdir -p "$work/source" "$work/windows" "$work/linux" "$shot_dir"
rm -f "$shot_dir"/windows-*.png

# Every program of the prefix on one desktop that Wine draws itself, frames and all.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
# The desktop is made as the session starts: a new one.
timeout 30 wineserver -k 2>/dev/null || true
timeout 30 wineserver -w 2>/dev/null || true

# Three parts of 100 000 bytes and a short last one.
head -c 350000 /dev/urandom >"$work/source/film.avi"
wine "$tessaron" "$(winepath -w "$work/source/film.avi")" &
app_pid=$!

wine "$drive" split "$(winepath -w "$work/windows/film.avi")" 0.1 ||
  fail "the split through the dialog did not run"
"$linux" split "$work/source/film.avi" "$work/linux/film.avi" --size 0.1 --unit mb >/dev/null
diff -r "$work/linux" "$work/windows" || fail "the dialog wrote other files than the Linux program"
[ "$(ls "$work/windows" | wc -l)" -eq 5 ] || fail "not 4 parts and a script: $(ls "$work/windows")"
import -window root "$shot_dir/windows-main-dialog.png"
# The dialog alone, frame and all, to set beside the Linux program's.
frame=$(wine "$drive" frame | tr -d '\r') || fail "the dialog's place on the screen is not known"
convert "$shot_dir/windows-main-dialog.png" -crop "$frame" +repage "$shot_dir/windows-main-dialog-window.png" ||
  fail "the dialog could not be cut out of the screenshot ($frame)"

wine "$drive" about || fail "the About box did not open from the window menu"
sleep 0.5  # its painting
import -window root "$shot_dir/windows-about-box.png"
wine "$drive" close-about || fail "the About box did not close"
wine "$drive" close || fail "the dialog could not be closed"
await_app_end "its close box"
echo "The dialog split as the Linux program does; the About box opened and closed."
