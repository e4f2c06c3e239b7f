#!/usr/bin/env bash
# Usage: wine-run.sh PREFIX PROGRAM [ARG...]
# Runs the Windows PROGRAM under Wine in the prefix PREFIX, which it makes first when it is
# missing (once, however many runs start together). Without a prefix exported, Wine would
# make ~/.wine and start a server of its own for each run.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -e "$prefix/system.reg" ]; then
  flock "$prefix.lock" "$(dirname "$0")/wine-prefix.sh" ensure "$prefix"
fi
exec wine "$@"
