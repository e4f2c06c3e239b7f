#!/usr/bin/env bash
# Usage: check_zip.sh CPACK BUILD WORK WINE_RUN PREFIX VERSION
#
# Makes the Windows package of BUILD (cpack -G ZIP), unpacks it into WORK as a user would,
# and checks what it holds (the desktop program and its guide too, where BUILD makes them)
# and that the command-line program in it runs under Wine.
set -euo pipefail
cpack=$1 build=$2 work=$3 wine_run=$4 prefix=$5 version=$6
rm -rf "$work"
mkdir -p "$work/unpacked"
"$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
zip=$work/tessaron-$version-windows-x64.zip
[ -f "$zip" ] || { echo "no $zip"; ls "$work"; exit 1; }
(cd "$work/unpacked" && cmake -E tar xf "$zip")
folder=$work/unpacked/tessaron-$version-windows-x64
held=$(cd "$folder" && ls | tr '\n' ' ')
expected="COPYRIGHT.txt README.txt tessaron-cli.exe "
# The desktop program and its guide, where the build makes it.
if [ -f "$build/src/app/win32/tessaron.exe" ]; then expected="COPYRIGHT.txt README.txt guide tessaron-cli.exe tessaron.exe "; fi
[ "$held" = "$expected" ] || { echo "the zip holds: $held"; exit 1; }
if [ -f "$folder/tessaron.exe" ]; then
  [ -f "$folder/guide/index.html" ] && [ -f "$folder/guide/dialog.html" ] ||
    { echo "the guide is not in the zip's folder guide"; exit 1; }
  size=$(stat -c %s "$folder/tessaron.exe")
  [ "$size" -lt 8000000 ] || { echo "tessaron.exe is $size bytes: not stripped"; exit 1; }
fi
# Stripped: the program the user downloads carries no debugging data.
size=$(stat -c %s "$folder/tessaron-cli.exe")
[ "$size" -lt 8000000 ] || { echo "tessaron-cli.exe is $size bytes: not stripped"; exit 1; }
cd "$folder"
# The texts open as text in every Windows editor: each line ends in CR LF.
for text in README.txt COPYRIGHT.txt; do
  if LC_ALL=C grep -q $'[^\r]$' "$text" || LC_ALL=C grep -q $'^$' "$text"; then
    echo "$text has a line without CR LF"
    exit 1
  fi
done
# The README says what --output names; the copyright file states the licence.
tr -d '\r' <README.txt | tr '\n' ' ' | grep -q 'ends in \\ or names a folder that exists' ||
  { echo "README.txt does not say when --output names a folder"; exit 1; }
grep -q '^Licence: ' COPYRIGHT.txt || { echo "COPYRIGHT.txt states no licence"; exit 1; }
# --help speaks of Windows: its console keys with their statuses, drive paths and the
# system's own checksum tools, none of the POSIX signals, mount points and tools.
help=$("$wine_run" "$prefix" ./tessaron-cli.exe --help | tr -d '\r')
for said in 'Ctrl+C, Ctrl+Break and closing the console' '130, 149 or 129' 'E:\film' \
  'certutil -hashfile' 'Get-FileHash'; do
  grep -qF -- "$said" <<<"$help" || { echo "--help does not say: $said"; exit 1; }
done
for unsaid in SIGTERM SIGHUP /mnt/ sha256sum terminal; do
  if grep -qF -- "$unsaid" <<<"$help"; then echo "--help says: $unsaid"; exit 1; fi
done
long=$(awk 'length($0) > 80' <<<"$help")
[ -z "$long" ] || { echo "--help has lines longer than 80 columns: $long"; exit 1; }
# Its lines end in CR LF, as a Windows program's text output does.
out=$("$wine_run" "$prefix" ./tessaron-cli.exe --version | tr -d '\r')
[ "$out" = "tessaron-cli $version" ] || { echo "--version said: $out"; exit 1; }
out=$("$wine_run" "$prefix" ./tessaron-cli.exe plan --file-size 1000000 --count 3 | tr -d '\r')
grep -qx 'part bytes: 333334' <<<"$out" || { echo "plan said: $out"; exit 1; }
echo "The zip holds the program, its README and copyright as Windows text, and the program runs."
