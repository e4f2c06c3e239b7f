#!/usr/bin/env bash
# Usage: on_small_disks.sh FOLDER PROGRAM [ARG...]
# Runs PROGRAM in a mount namespace of its own where FOLDER/a, small, b and c are tmpfs
# mounts of 4300, 1000, 1500 and 2000 KiB, with TESSARON_TEST_DISKS=FOLDER. Exits 77
# (skipped) where the machine cannot mount them.
set -euo pipefail
folder=$1
shift
if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
  echo "SKIP: mounting a file system needs root and a mount namespace"
  exit 77
fi
mkdir -p "$folder"/a "$folder"/small "$folder"/b "$folder"/c
exec unshare -m sh -c '
  folder=$1; shift
  mount -t tmpfs -o size=4300k tessaron-test "$folder/a" &&
  mount -t tmpfs -o size=1000k tessaron-test "$folder/small" &&
  mount -t tmpfs -o size=1500k tessaron-test "$folder/b" &&
  mount -t tmpfs -o size=2000k tessaron-test "$folder/c" || exit 77
  TESSARON_TEST_DISKS=$folder exec "$@"' sh "$folder" "$@"
