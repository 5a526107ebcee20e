#!/usr/bin/env bash
# Builds a release a player can download, from a clean copy of the committed tree
# (so nothing uncommitted or left in build/ can slip in):
#   dist/quillfen-<version>-win64.zip and dist/quillfen-<version>-win64.buildinfo.txt
# usage: [QUILLFEN_MANIFEST_URL=...] [QUILLFEN_CHANNEL_URL=...] ... [QUILLFEN_SIGN_...=...]
#        scripts/release.sh
#
# The release's own values (the update manifest, the contact links, a tank-list
# base with test flags) are settings: each one set in the environment is built in
# as that setting's default. One left unset stays empty, and the program then makes
# no update check, shows no such contact or marks no testers (it says so).
#
# One commit gives the same bytes wherever and whenever it is built on Debian 12 with
# the same packages: every time stamp is the commit's time (SOURCE_DATE_EPOCH) and no
# build path reaches the programs. The QUILLFEN_SIGN_* settings sign both programs
# (scripts/package-release.sh describes them). QUILLFEN_RELEASE_DIST puts the release
# elsewhere than dist/; QUILLFEN_RELEASE_JOBS caps the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dist=$(realpath -m "${QUILLFEN_RELEASE_DIST:-$root/dist}")
cd "$root"
private=$(mktemp -d)
clean=$(mktemp -d)
trap 'rm -rf "$private" "$clean"' EXIT
# The signing password goes into a private file before anything runs, so that no
# build step inherits it and no command line shows it.
source "$root/scripts/lib/sign_password.sh"
stash_sign_password "$private"
bash scripts/setup.sh

if [ -n "$(git status --porcelain)" ]; then
  echo "release: the working tree has uncommitted changes; the release is built from HEAD" >&2
fi
commit=$(git rev-parse HEAD)
export QUILLFEN_RELEASE_COMMIT=$commit
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C
jobs=${QUILLFEN_RELEASE_JOBS:-$(nproc)}
git archive --format=tar "$commit" | tar -x -C "$clean"
# Sources that setup fetches rather than the repository holds (build/third_party/) go
# into the clean tree as well: the build then finds them at their usual place, under
# the folder that is mapped out of the programs, wherever this checkout lives.
if [ -d "$root/build/third_party" ]; then
  mkdir -p "$clean/build"
  cp -a "$root/build/third_party" "$clean/build/"
fi

settings=()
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
(cd "$clean" && cmake --preset windows -DQUILLFEN_RELEASE=ON "${settings[@]}" >/dev/null &&
   cmake --build --preset windows -j "$jobs" --target quillfen quillfen-export)
zip=$(bash "$clean/scripts/package-release.sh" "$clean/build/windows/bin" "$dist")
echo "== release: $zip"
echo "== release: ${zip%.zip}.buildinfo.txt (what a rebuild is compared with)"
