#!/usr/bin/env bash
# Usage: wine-prefix.sh create|stop PREFIX
# create: a fresh Wine prefix at PREFIX, started once (the slow part), then its server
#         stopped so that the tests start from a settled prefix.
# stop:   stops the Wine server of PREFIX (and so every Wine process in it).
set -euo pipefail
action=$1
prefix=$2
export WINEPREFIX=$prefix WINEDEBUG=-all
# No window, and no offer to install the browser and .NET runtimes: cmd needs neither.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml="
case $action in
  create)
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
    ;;
  stop)
    [ -d "$prefix" ] || exit 0
    timeout 30 wineserver -k </dev/null 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 create|stop PREFIX" >&2
    exit 2
    ;;
esac
