#!/usr/bin/env bash
# Builds the three presets and runs every test: native (g++), native under ASan/UBSan
# with a short run of every fuzz target, and the Windows build under Wine and Xvfb.
# usage: scripts/test.sh [linux|sanitize|windows ...]   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
source scripts/lib/xvfb.sh

bash scripts/setup.sh

presets=("$@")
((${#presets[@]})) || presets=(linux sanitize windows)
jobs=$(nproc)

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

cleanup() {
  scripts/wine-prefix.sh stop build/windows/wineprefix >/dev/null 2>&1 || true
  xvfb_stop
}
trap cleanup EXIT

for preset in "${presets[@]}"; do
  echo "== $preset: build"
  build "$preset"
  echo "== $preset: tests"
  case "$preset" in
    windows)
      xvfb_start
      scripts/wine-prefix.sh start build/windows/wineprefix
      ctest --preset windows -j "$jobs" --timeout 600
      cleanup
      ;;
    *)
      ctest --preset "$preset" -j "$jobs" --timeout 600
      ;;
  esac
done
echo "== all tests passed"
