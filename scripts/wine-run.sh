#!/usr/bin/env bash
# Runs a Windows program under Wine in a given prefix: wine-run.sh PREFIX PROGRAM [ARGS...]
# ctest uses this as the cross-compiling emulator. The prefix is created on first use;
# scripts/wine-prefix.sh start keeps a warm wineserver so each run starts fast.
set -euo pipefail
prefix=$(realpath -m "$1"); shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/wine-env.sh"
wine_env "$prefix"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$here/wine-prefix.sh" create "$prefix" >/dev/null
fi
case "$1" in
  # Wine would start a Linux program too, but without passing back its exit status.
  *.exe|*.EXE) exec wine "$@" ;;
  *) exec "$@" ;;
esac
