#!/usr/bin/env bash
# Usage: with_display.sh PREFIX WORK COMMAND [ARG...]
# Runs COMMAND with an X server of its own (Xvfb, its log and display number in WORK) and a
# Wine prefix of its own, PREFIX, made first when it is missing: a Windows program that
# makes windows needs a display, and Wine keeps one desktop per prefix, so a prefix whose
# programs run without one (the other tests') cannot serve. The Wine server of PREFIX and
# the X server are stopped when COMMAND ends. COMMAND finds DISPLAY and WINEPREFIX set.
# Exit status: COMMAND's; 77 (skipped) when Xvfb is not installed.
set -euo pipefail
prefix=$1 work=$2
shift 2
readonly kSkip=77 kWaitSeconds=30
fail() {
  echo "FAIL: $1" >&2
  exit 1
}
app_pid=""
source "$(dirname "$0")/../e2e/x_server.sh"
require_tools Xvfb wine
mkdir -p "$work"
xvfb_pid=""
cleanup() {
  WINEPREFIX=$prefix timeout 30 wineserver -k 2>/dev/null || true
  stop_child "$xvfb_pid"
}
trap cleanup EXIT
start_xvfb
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -e "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  timeout 150 wineboot --init </dev/null >/dev/null 2>&1 || fail "the Wine prefix could not be made"
  timeout 60 wineserver --wait || true
fi
status=0
"$@" || status=$?
exit "$status"
