#!/usr/bin/env bash
# Usage: backslash_paths.sh WINDOWS_CLI WINE_RUN PREFIX WORK
#
# Command lines that only Windows reads so: a backslash ends a folder's name as a slash
# does. A DEST that ends in one names a folder, and is refused as such (status 2, nothing
# written) whether or not that folder is there.
set -euo pipefail
exe=$1 wine_run=$2 prefix=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
head -c 3000 /dev/urandom >film.bin
mkdir there
failures=0
expect() {
  local label=$1 status=$2 err=$3
  shift 3
  local got=0
  "$wine_run" "$prefix" "$exe" "$@" </dev/null >out.txt 2>err.txt || got=$?
  local shown
  shown=$(sed 's/\r$//' err.txt)
  if [ "$got" != "$status" ] || [ "$shown" != "$err" ]; then
    echo "FAILED $label: tessaron-cli $*"
    echo "  status $got (expected $status)"
    echo "  standard error: $shown"
    echo "  expected:       $err"
    failures=$((failures + 1))
  else
    echo "ok $label"
  fi
}
expect "a destination ending in \\ that is missing" 2 \
  'tessaron-cli: DEST must name a file, not a folder: new\' \
  split film.bin 'new\' --count 2 --yes
expect "a destination ending in \\ that is there" 2 \
  'tessaron-cli: DEST must name a file, not a folder: there\' \
  split film.bin 'there\' --count 2 --yes
left=$(find . -mindepth 1 -not -name film.bin -not -name out.txt -not -name err.txt \
  -not -name there | sort)
if [ -n "$left" ]; then
  echo "FAILED: the refused lines left files: $left"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
