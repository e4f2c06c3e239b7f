#!/usr/bin/env bash
# Usage: end_task_leaves_nothing.sh WINDOWS_CLI END_TASK WINE_RUN PREFIX WORK
#
# A join ended from outside by TerminateProcess (Task Manager's "End task") while it writes
# leaves no temporary output in the output's folder. The set is large enough (3 parts of
# 100 MB, with checksums) that the join is caught while it writes.
set -euo pipefail
exe=$1 end_task=$2 wine_run=$3 prefix=$4 work=$5
rm -rf "$work"
mkdir -p "$work/out"
cd "$work"
truncate -s 300M film.bin
"$wine_run" "$prefix" "$exe" split film.bin film --count 3 --checksums >/dev/null
rm film.bin
status=0
"$wine_run" "$prefix" "$end_task" out "$exe" join film.bat --output 'out\' </dev/null || status=$?
left=$(ls -A out)
rm -rf "$work"
if [ -n "$left" ]; then
  echo "FAILED: the output's folder holds: $left"
  exit 1
fi
exit "$status"
