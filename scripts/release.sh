#!/usr/bin/env bash
# Builds a release a player can download, from a clean copy of the committed tree
# (so nothing uncommitted or left in build/ can slip in):
#   dist/quillfen-<version>-win64.zip
# usage: [QUILLFEN_MANIFEST_URL=...] [QUILLFEN_CHANNEL_URL=...] ... scripts/release.sh
#
# The release's own values (the update manifest, the contact links, a tank-list
# base with test flags) are settings: each one set in the environment is built in
# as that setting's default. One left unset stays empty, and the program then makes
# no update check, shows no such contact or marks no testers (it says so).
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

# The clean tree has no build/ folder: its build takes the checked amalgamation that
# setup put into this one.
settings=("-DQUILLFEN_SQLITE_DIR=$root/build/third_party/sqlite-3.53.2")
for name in QUILLFEN_MANIFEST_URL QUILLFEN_CHANNEL_URL QUILLFEN_AUTHOR_TELEGRAM \
            QUILLFEN_AUTHOR_DISCORD QUILLFEN_TANKS_DB_BASE; do
  if [ -n "${!name:-}" ]; then
    settings+=("-D$name=${!name}")
    echo "release: $name built in"
  else
    echo "release: $name not set: left empty"
  fi
done

echo "== release: building $(git rev-parse --short HEAD) in a clean tree"
(cd "$clean" && cmake --preset windows "${settings[@]}" >/dev/null &&
   cmake --build --preset windows -j "$(nproc)" \
   --target quillfen quillfen-export)
zip=$(bash scripts/package-release.sh "$clean/build/windows/bin" "$root/dist")
echo "== release: $zip"
