#!/usr/bin/env bash
# Usage: split_over_disks.sh TESSARON DRIVE_DIALOG LINUX_CLI WORK
#
# tessaron.exe's split onto disks too small for the set, under Wine in the X server and the
# Wine prefix that with_display.sh gives it, on the tmpfs disks that on_small_disks.sh
# mounts before (TESSARON_TEST_DISKS: a of 4300 KiB, b of 1500 KiB, c of 2000 KiB). The
# program is started with a source of four parts of 1.44 MB and a short one as its
# argument; from another process (DRIVE_DIALOG), by window messages, the destination on a
# is chosen, "Разрезать" pressed, the question whether to go on on another disk answered
# Yes and the next disk's folder typed into the system's folder chooser, for b and then c.
# Each disk must then hold its parts and the join script, byte for byte those of the Linux
# program's split of the same plan into one folder, and the last box says which parts went
# where. Then the dialog is closed, after which the program must have ended with status 0.
# Exit status: 0 passed, 1 failed, 77 skipped (no Linux program).
set -euo pipefail
tessaron=$1 drive=$2 linux=$3 work=$4
readonly kSkip=77 kWaitSeconds=60
app_pid=""
fail() {
  echo "FAIL: $1" >&2
  exit 1
}
source "$(dirname "$0")/../../e2e/x_server.sh"
require_tools winepath
if [ ! -x "$linux" ]; then
  echo "SKIP: no Linux tessaron-cli at $linux (build the default preset first)"
  exit "$kSkip"
fi
disks=${TESSARON_TEST_DISKS:?runs through tests/ui/on_small_disks.sh}
trap 'stop_child "$app_pid"' EXIT
rm -rf "$work"
mkdir -p "$work/one"
head -c 6760000 /dev/urandom >"$work/film.avi"
"$linux" split "$work/film.avi" "$work/one/film" --size 1.44 --unit mb >/dev/null

wine "$tessaron" "$(winepath -w "$work/film.avi")" </dev/null >"$work/tessaron.log" 2>&1 &
app_pid=$!
wine "$drive" split-over "$(winepath -w "$disks/a/film")" 1.44 \
  "$(winepath -w "$disks/b")" "$(winepath -w "$disks/c")" </dev/null | tr -d '\r' >"$work/boxes.txt" ||
  fail "the split over the disks did not run through the dialog: $(cat "$work/boxes.txt")"

# The question on a, then the box that says where the parts went.
grep -q "^Not enough room in $(winepath -w "$disks/a" | sed 's/\\/\\\\/g')!" "$work/boxes.txt" ||
  fail "no question for disk a: $(cat "$work/boxes.txt")"
grep -q "^Wrote 5 parts over 3 folders, each with the join script film.bat$" "$work/boxes.txt" ||
  fail "no box of the parts written: $(cat "$work/boxes.txt")"
[ "$(grep -c '^--$' "$work/boxes.txt")" -eq 2 ] || fail "not two boxes: $(cat "$work/boxes.txt")"
expect_disk() {
  local disk=$1
  shift
  [ "$(ls "$disks/$disk" | tr '\n' ' ')" = "$* film.bat " ] ||
    fail "disk $disk holds $(ls "$disks/$disk" | tr '\n' ' '), not $* film.bat"
  local name
  for name in "$@" film.bat; do
    cmp -s "$disks/$disk/$name" "$work/one/$name" || fail "$disk/$name is not the Linux program's"
  done
}
expect_disk a film.aa film.ab film.ac
expect_disk b film.ad
expect_disk c film.ae

wine "$drive" close </dev/null || fail "the dialog could not be closed"
await_app_end "its close box"
echo "The dialog split over three disks, each next one chosen in the system's folder chooser."
