#!/usr/bin/env bash
# Builds a release a player can download, from a clean copy of the committed tree
# (so nothing uncommitted or left in build/ can slip in):
#   dist/quillfen-<version>-win64.zip
# usage: scripts/release.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

if [ -n "$(git status --porcelain)" ]; then
  echo "release: the working tree has uncommitted changes; the release is built from HEAD" >&2
fi
clean=$(mktemp -d)
trap 'rm -rf "$clean"' EXIT
git archive --format=tar HEAD | tar -x -C "$clean"

echo "== release: building $(git rev-parse --short HEAD) in a clean tree"
(cd "$clean" && cmake --preset windows >/dev/null && cmake --build --preset windows -j "$(nproc)" \
   --target quillfen quillfen-export)
zip=$(bash scripts/package-release.sh "$clean/build/windows/bin" "$root/dist")
echo "== release: $zip"
