#!/usr/bin/env bash
# Usage: wine_unmanaged.sh PROGRAM [ARG...]
# Runs a Windows program under Wine (in the WINEPREFIX and on the DISPLAY that
# with_display.sh gives) with the prefix's windows left unmanaged. The X server of the tests
# runs no window manager: a window that Wine leaves to one waits two seconds on every hide
# for an answer that never comes, and the dialog tests hide a window in every case.
# Unmanaged, Wine places, activates and hides the windows itself, at once, as the system
# does on Windows.
set -euo pipefail
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
exec wine "$@"
