#!/usr/bin/env bash
# Usage: small_drives.sh WINDOWS_CLI LINUX_CLI PREFIX WORK
#
# The Windows program on drives too small for a set: T:, U: and V: are Wine drive letters
# (symbolic links in the prefix's dosdevices) that lead to tmpfs mounts of 220, 320 and
# 120 KiB, in a mount namespace of this script's own. Wine's server opens the files, so it
# must see the mounts: the run uses a copy of PREFIX made of hard links, with a server of
# its own inside the namespace. Wine reports the room of those mounts as the kernel gives
# it (GetDiskFreeSpaceExW answers from statfs), so the figures are those of Linux.
# Checks: a split that does not fit is refused before anything is written; a set over two
# and over three drives holds, drive by drive, the files of the Linux program's split into
# one folder; each drive verifies alone; the parts copied into one folder join again.
# Skips (77) without root, a mount namespace, or the Linux program.
set -euo pipefail
exe=$1 linux=$2 prefix=$3 work=$4
if [ ! -x "$linux" ]; then
  echo "no Linux tessaron-cli at $linux (build the default preset first)"
  exit 77
fi
if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
  echo "SKIP: mounting a file system needs root and a mount namespace"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Other tests make and remove folders in the prefix's Temp while it is copied: what goes
# missing there is theirs, and any other failure to copy is this test's.
if ! cp -al "$prefix" pfx 2>copy-errors.txt; then
  if grep -v '/Temp/' copy-errors.txt; then
    echo "FAILED: the Wine prefix could not be copied"
    exit 1
  fi
fi
head -c 500000 /dev/urandom >film.bin
mkdir one t u v
"$linux" split film.bin one/film --size 100000 --unit bytes --checksums >/dev/null

cat >inside.sh <<'INSIDE'
set -uo pipefail
exe=$1
mount -t tmpfs -o size=220k tessaron-test t &&
  mount -t tmpfs -o size=320k tessaron-test u &&
  mount -t tmpfs -o size=120k tessaron-test v || exit 77
for drive in t u v; do ln -s "$PWD/$drive" "pfx/dosdevices/$drive:"; done
export WINEPREFIX=$PWD/pfx WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
windows() { wine "$exe" "$@" </dev/null 2>&1 | tr -d '\r'; return "${PIPESTATUS[0]}"; }
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
expect() {
  local label=$1 expected=$2 got
  shift 2
  got=$("$@") || true
  if [ "$got" != "$expected" ]; then
    fail "$label"
    echo "  got:      $got"
    echo "  expected: $expected"
  else
    echo "ok $label"
  fi
}
split() { windows split film.bin 't:\film' --size 100000 --unit bytes --checksums "$@"; echo "status $?"; }
empty() { for drive in t u v; do rm -f "$drive"/*; done; }
# Each drive holds the one-folder split's files of its parts, and verifies alone.
drive_holds() {
  local drive=$1 found=$2
  shift 2
  local names
  names=$(cd "$drive" && ls | tr '\n' ' ')
  [ "$names" = "$* film.bat film.sha256 " ] || fail "$drive holds $names, not $*"
  for name in "$@" film.bat film.sha256; do
    cmp -s "$drive/$name" "one/$name" || fail "$drive/$name differs from one folder's"
  done
  local out
  out=$(cd "$drive" && windows verify film.sha256) && fail "verify of $drive alone passed"
  [[ $out == *"$found of the 5 parts are here; the others may be on another disk" ]] ||
    fail "verify of $drive: $out"
  [[ $out != *FAILED* ]] || fail "verify of $drive found a part damaged: $out"
}
joined() {
  rm -rf joined && mkdir joined
  for drive in t u v; do cp "$drive"/* joined/ 2>/dev/null || true; done
  (cd joined && windows join film.bat >/dev/null) || fail "join of the parts of every drive"
  cmp -s joined/film.bin film.bin || fail "the joined file differs"
}

# A part of 100,000 bytes takes 25 blocks of 4 KiB, the script and the checksum file one
# each: T: holds two parts, U: three, V: one.
expect "a set that fits on no drive named is refused" \
  "tessaron-cli: Not enough room in v:\\!
tessaron-cli: The split needs 315392 bytes there, and 122880 bytes are free.
status 1" split --continue-in 'v:\'
[ -z "$(find t u v -type f)" ] || fail "the refused split wrote files"

expect "a set over two drives" "Wrote 5 parts over 2 folders, each with the join script film.bat and the checksums film.sha256
t:\\: film.aa to film.ab
u:\\: film.ac to film.ae
status 0" split --continue-in 'u:\' --continue-in 'v:\'
drive_holds t 2 film.aa film.ab
drive_holds u 3 film.ac film.ad film.ae
[ -z "$(find v -type f)" ] || fail "the split wrote on V: although U: held the rest"
joined
empty
# U: holds two parts once another file takes 100 KiB of its room.
head -c 102400 /dev/zero >u/other
expect "a set over three drives" "Wrote 5 parts over 3 folders, each with the join script film.bat and the checksums film.sha256
t:\\: film.aa to film.ab
u:\\: film.ac to film.ad
v:\\: film.ae
status 0" split --continue-in 'u:\' --continue-in 'v:\'
rm u/other
drive_holds t 2 film.aa film.ab
drive_holds u 2 film.ac film.ad
drive_holds v 1 film.ae
joined
wineserver -k 2>/dev/null || true
exit $((failures > 0))
INSIDE
unshare -m bash inside.sh "$exe"
