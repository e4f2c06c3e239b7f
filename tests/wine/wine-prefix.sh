#!/usr/bin/env bash
# Usage: wine-prefix.sh create|ensure|start|stop PREFIX
# create: a fresh Wine prefix at PREFIX, started once (the slow part), then its server
#         stopped so that the tests start from a settled prefix.
# ensure: the same, only when PREFIX holds no prefix yet.
# start:  ensure, then one Wine server for PREFIX that stays until `stop`, so that each
#         program run in it starts in a tenth of a second instead of starting a server.
# stop:   stops the Wine server of PREFIX (and so every Wine process in it).
set -euo pipefail
action=$1
prefix=$2
export WINEPREFIX=$prefix WINEDEBUG=-all
# No window, and no offer to install the browser and .NET runtimes: cmd needs neither.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml="
create_prefix() {
  if ! command -v wine >/dev/null; then
    echo "wine is not installed; scripts/install-deps installs it" >&2
    exit 1
  fi
  if [ -e "$prefix" ]; then
    timeout 30 wineserver -k </dev/null 2>/dev/null || true
    rm -rf "$prefix"
  fi
  mkdir -p "$prefix"
  timeout 150 wineboot --init </dev/null
  timeout 30 wineserver --wait </dev/null
}
case $action in
  create)
    create_prefix
    ;;
  ensure)
    [ -e "$prefix/system.reg" ] || create_prefix
    ;;
  start)
    [ -e "$prefix/system.reg" ] || create_prefix
    # A server left by an earlier program (a test discovery of the build) goes first; the
    # new one is detached from the test's output, which CTest waits on.
    timeout 30 wineserver -k </dev/null 2>/dev/null || true
    timeout 30 wineserver --wait </dev/null 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    # The first program in a prefix starts Wine's own services, which live as long as the
    # server does: started here, they hold no test's output open (CTest would wait for it).
    timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1
    ;;
  stop)
    [ -d "$prefix" ] || exit 0
    timeout 30 wineserver -k </dev/null 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 create|ensure|start|stop PREFIX" >&2
    exit 2
    ;;
esac
