#!/usr/bin/env bash
# Usage: check_installer.sh CPACK BUILD WORK WINE_RUN PREFIX DRIVE_DIALOG GUI_PREFIX
#
# Makes the Windows installer of BUILD (cpack -G NSIS), runs it silently under Wine (/S)
# into a folder of WORK, and checks the installed files, the Start-menu entry, the "Open
# with" entries and that the installed programs start: tessaron-cli.exe in PREFIX, and
# tessaron.exe in an X server and a Wine prefix of its own, GUI_PREFIX (the programs of
# PREFIX run without a display), whose main window, titled "Tessaron", must show and close
# with its close box (through DRIVE_DIALOG), the program then ending with status 0. Then
# the uninstaller must remove the program again. Skips (77) without makensis or Xvfb.
#   check_installer.sh --started TESSARON DRIVE_DIALOG WORK
# is the step of tessaron.exe, run through with_display.sh.
set -euo pipefail
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
here=$(dirname "$0")

if [ "$1" = --started ]; then
  tessaron=$2 drive=$3 work=$4
  readonly kSkip=77 kWaitSeconds=60
  app_pid=""
  source "$here/../e2e/x_server.sh"
  trap 'stop_child "$app_pid"' EXIT
  wine "$tessaron" </dev/null >"$work/tessaron.log" 2>&1 &
  app_pid=$!
  title=$(timeout 90 wine "$drive" title </dev/null | tr -d '\r') ||
    fail "the installed tessaron.exe showed no main window"
  [ "$title" = Tessaron ] || fail "the installed tessaron.exe's window is titled \"$title\""
  timeout 60 wine "$drive" close </dev/null || fail "the main window could not be closed"
  await_app_end "its close box"
  exit 0
fi

cpack=$1 build=$2 work=$3 wine_run=$4 prefix=$5 drive=$6 gui_prefix=$7
command -v makensis >/dev/null || { echo "SKIP: makensis is not installed (package nsis)"; exit 77; }
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
"$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
installer=$(ls "$work"/*.exe | head -n1)
[ -f "$installer" ] || fail "no installer in $work"
target=$work/installed
wine() { "$wine_run" "$prefix" "$@"; }
# A run that failed before its uninstaller leaves the installation's entry in the shared
# prefix, its folder gone with WORK: the installer would try that uninstaller first and
# give up.
for hive in HKLM HKCU; do
  wine reg delete "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tessaron" /f \
    >/dev/null 2>&1 || true
done
wine "$installer" /S "/D=$(WINEPREFIX=$prefix winepath -w "$target")" </dev/null
for file in tessaron.exe tessaron-cli.exe README.txt COPYRIGHT.txt guide/index.html Uninstall.exe; do
  [ -f "$target/$file" ] || fail "the installer did not install $file"
done
out=$(wine "$target/tessaron-cli.exe" --version | tr -d '\r')
[[ "$out" == "tessaron-cli "* ]] || fail "the installed tessaron-cli.exe said: $out"
mkdir -p "$work/started"
bash "$here/with_display.sh" "$gui_prefix" "$work/started" \
  bash "$0" --started "$target/tessaron.exe" "$drive" "$work/started" ||
  fail "the installed tessaron.exe did not start and end as it should ($work/started)"
wine reg query 'HKLM\Software\Classes\Applications\tessaron.exe\shell\open\command' >/dev/null 2>&1 ||
  wine reg query 'HKCU\Software\Classes\Applications\tessaron.exe\shell\open\command' >/dev/null 2>&1 ||
  fail "no \"Open with\" entry for tessaron.exe"
start_menu=$(find "$prefix/drive_c" -iname 'Tessaron.lnk' | head -n1)
[ -n "$start_menu" ] || fail "no Start-menu entry"
wine "$target/Uninstall.exe" /S </dev/null
# The uninstaller copies itself away and removes the folder from there: a bounded wait.
for _ in $(seq 100); do
  [ -f "$target/tessaron.exe" ] || break
  sleep 0.1
done
[ ! -f "$target/tessaron.exe" ] || fail "the uninstaller left tessaron.exe"
echo "The installer installed the programs, which start, the guide, the entries and an uninstaller that removes them."
