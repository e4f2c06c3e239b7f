#!/usr/bin/env bash
# Usage: compare_with_linux.sh WINDOWS_CLI LINUX_CLI WINE_RUN PREFIX WORK
#
# Splits the same sources with the Windows program (under Wine) and with the Linux one and
# compares what they wrote byte for byte: the parts, the join script and the checksum file.
# The Windows program's join script then rebuilds the source in Wine's cmd, and the Windows
# program's own join and verify take the set. Skips (77) where the Linux program has not
# been built (scripts/test builds the default preset first).
set -euo pipefail
exe=$1 linux=$2 wine_run=$3 prefix=$4 work=$5
if [ ! -x "$linux" ]; then
  echo "no Linux tessaron-cli at $linux (build the default preset first)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
windows() { "$wine_run" "$prefix" "$exe" "$@"; }
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

names=("plain.bin" "with spaces.bin" "100% sure.bin" "Привет мир.bin")
i=0
for name in "${names[@]}"; do
  i=$((i + 1))
  echo "== $name"
  mkdir "source$i" "linux$i" "windows$i" "join$i"
  # Three parts of 100 KB and a short last one.
  head -c 350000 /dev/urandom >"source$i/$name"
  "$linux" split "source$i/$name" "linux$i/$name" --size 100 --unit kb --checksums
  windows split "source$i/$name" "windows$i/$name" --size 100 --unit kb --checksums
  diff -r "linux$i" "windows$i" || fail "$name: the two programs wrote different files"
  [ "$(ls "windows$i" | wc -l)" -eq 6 ] || fail "$name: not 4 parts, a script and checksums"

  # One part cut again, byte for byte as before.
  rm "windows$i/$name.ab"
  windows split "source$i/$name" "windows$i/$name" --size 100 --unit kb --part ab
  diff -r "linux$i" "windows$i" || fail "$name: --part wrote another part"

  windows verify "windows$i/$name.bat" || fail "$name: verify of the Windows program"
  (cd "join$i" && windows join "../windows$i/$name.bat") || fail "$name: join"
  cmp "join$i/$name" "source$i/$name" || fail "$name: the joined file differs"
  # An existing output is replaced only with --force.
  status=0
  (cd "join$i" && windows join "../windows$i/$name.bat") || status=$?
  [ "$status" -eq 1 ] || fail "$name: a join over an existing output ended with $status"
  (cd "join$i" && windows join "../windows$i/$name.bat" --force) || fail "$name: join --force"

  # Wine's cmd reads a script in its own code page and does not switch to UTF-8, so the
  # script of a non-ASCII name is compared as bytes above but not run. cmd's own command
  # line is not under test: the script runs under a plain name.
  if LC_ALL=C grep -q '[^ -~]' <<<"$name"; then continue; fi
  mkdir "cmd$i"
  cp "windows$i/$name".a? "cmd$i/"
  cp "windows$i/$name.bat" "cmd$i/tsjoin.bat"
  # A script that ran prints its banner first. Once in a loaded run Wine's cmd ended with a
  # failure and no output at all, before the script's first line: such a start of Wine is
  # tried once more, and a script that ran and failed is a failure at once.
  for try in 1 2; do
    status=0
    (cd "cmd$i" && "$wine_run" "$prefix" cmd /c tsjoin.bat </dev/null >cmd-output.txt 2>&1) ||
      status=$?
    [ "$status" -ne 0 ] && [ ! -s "cmd$i/cmd-output.txt" ] && [ "$try" -eq 1 ] || break
    echo "$name: Wine's cmd ended with status $status before the script ran; once more"
  done
  [ "$status" -eq 0 ] || fail "$name: cmd failed with status $status: $(cat "cmd$i/cmd-output.txt")"
  cmp "cmd$i/$name" "source$i/$name" || fail "$name: cmd rebuilt another file"
done
echo "The Windows program wrote the Linux program's files, and its sets join."
