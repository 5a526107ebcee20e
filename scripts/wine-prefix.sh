#!/usr/bin/env bash
# Manages a Wine prefix inside a build folder.
#   wine-prefix.sh create PREFIX   make the prefix if it does not exist yet
#   wine-prefix.sh start PREFIX    create it, start a persistent wineserver and warm it up
#   wine-prefix.sh stop PREFIX     stop that wineserver
# A persistent, warmed-up server saves about 3 s per program start, and keeping
# Wine's background services off our pipes stops ctest from hanging on them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/wine-env.sh"
cmd=$1
wine_env "$(realpath -m "$2")"

create() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 || true
    wineserver -w
  fi
}

case "$cmd" in
  create) create ;;
  start)
    create
    wineserver -p </dev/null >/dev/null 2>&1 &
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    # A program that crashes under test must fail at once with its backtrace on
    # stderr: winedbg's crash dialog would wait on the screen until ctest's timeout.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      </dev/null >/dev/null 2>&1 || true
    ;;
  stop) wineserver -k 2>/dev/null || true ;;
  *) echo "usage: $0 create|start|stop PREFIX" >&2; exit 2 ;;
esac
