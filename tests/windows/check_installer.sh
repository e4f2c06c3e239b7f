#!/usr/bin/env bash
# Usage: check_installer.sh CPACK BUILD WORK WINE_RUN PREFIX
#
# Makes the Windows installer of BUILD (cpack -G NSIS), runs it silently under Wine (/S)
# into a folder of WORK, and checks the installed files, the Start-menu entry, the "Open
# with" entries and the uninstaller, which must then remove the program again. Skips (77)
# without makensis.
set -euo pipefail
cpack=$1 build=$2 work=$3 wine_run=$4 prefix=$5
command -v makensis >/dev/null || { echo "SKIP: makensis is not installed (package nsis)"; exit 77; }
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
"$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
installer=$(ls "$work"/*.exe | head -n1)
[ -f "$installer" ] || fail "no installer in $work"
target=$work/installed
wine() { "$wine_run" "$prefix" "$@"; }
wine "$installer" /S "/D=$(WINEPREFIX=$prefix winepath -w "$target")" </dev/null
for file in tessaron.exe tessaron-cli.exe README.txt COPYRIGHT.txt guide/index.html Uninstall.exe; do
  [ -f "$target/$file" ] || fail "the installer did not install $file"
done
out=$(wine "$target/tessaron-cli.exe" --version | tr -d '\r')
[[ "$out" == "tessaron-cli "* ]] || fail "the installed tessaron-cli.exe said: $out"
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
echo "The installer installed the programs, the guide, the entries and an uninstaller that removes them."
