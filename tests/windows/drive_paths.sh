#!/usr/bin/env bash
# Usage: drive_paths.sh WINDOWS_CLI WINE_RUN PREFIX WORK
#
# Paths as a Windows user types them in a command prompt. A path relative to a drive's own
# current folder ("z:film.bat" after "cd /d z:\...\sub" and a change to drive C:) finds the
# parts beside the script and writes a drive-relative output into that folder too. A path
# in a message has one backslash between its folders and no slash added.
set -euo pipefail
exe=$1 wine_run=$2 prefix=$3 work=$4
rm -rf "$work"
mkdir -p "$work/sub"
cd "$work/sub"
head -c 30000 /dev/urandom >film.bin
"$wine_run" "$prefix" "$exe" split film.bin film --count 3 --checksums >/dev/null
mv film.bin source.bin
windows() { printf 'Z:%s' "$(printf '%s' "$1" | tr / '\\')"; }
win_exe=$(windows "$exe")
win_sub=$(windows "$work/sub")
failures=0
fail() {
  echo "FAILED $1"
  failures=$((failures + 1))
}

status=0
out=$("$wine_run" "$prefix" cmd /c \
  "cd /d $win_sub & c: & cd \\ & $win_exe join z:film.bat --output z:joined.bin" \
  </dev/null 2>&1) || status=$?
out=${out//$'\r'/}
if [ "$status" != 0 ] || [ "$out" != "Joined 3 parts into z:joined.bin" ]; then
  fail "a drive-relative join: status $status, output: $out"
elif ! cmp -s joined.bin source.bin; then
  fail "a drive-relative join did not rebuild the file in the drive's current folder"
else
  echo "ok a drive-relative join reads and writes in the drive's current folder"
fi

mv film.ab film.ab.away
status=0
"$wine_run" "$prefix" "$exe" join "$win_sub\\film.bat" --output "$win_sub\\again.bin" \
  </dev/null >out.txt 2>err.txt || status=$?
err=$(sed 's/\r$//' err.txt)
expected="tessaron-cli: part missing: $win_sub\\film.ab"
if [ "$status" != 1 ] || [ "$err" != "$expected" ]; then
  fail "a missing part named by its Windows path: status $status"
  echo "  standard error: $err"
  echo "  expected:       $expected"
else
  echo "ok a missing part is named by its Windows path"
fi
[ "$failures" -eq 0 ]
