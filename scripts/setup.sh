#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, when missing.
# Idempotent: a machine that already has everything is left alone.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  zlib1g-dev libz-mingw-w64-dev nlohmann-json3-dev
  libgtest-dev googletest libbenchmark-dev libcurl4-openssl-dev
  wine wine64 xvfb xauth tmux imagemagick librsvg2-bin x11-utils
  python3 ca-certificates chromium
  osslsigncode openssl faketime
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  # Only refresh the package lists when an install actually needs them.
  if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# npm fetches SQLite's amalgamation. A machine with Node.js from elsewhere has its own
# npm, which Debian's package would conflict with: only install it where none is found.
if ! command -v npm >/dev/null; then
  echo "setup: installing npm"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  if ! $SUDO apt-get install -y --no-install-recommends npm; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends npm
  fi
fi

# SQLite's amalgamation, from the npm registry (the script says how and checks it).
bash "$(dirname "${BASH_SOURCE[0]}")/fetch-sqlite.sh"
