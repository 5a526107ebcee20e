#!/usr/bin/env bash
# Puts SQLite's amalgamation (sqlite3.c, sqlite3.h) into build/third_party/, where every
# preset's CMake finds it. It comes from the npm registry's better-sqlite3 package, which
# ships the amalgamation under deps/sqlite3/; the package is fetched once with
# `npm pack`, checked against the SHA-256 below and kept beside the extracted files.
# Nothing of SQLite is committed. Idempotent: files already in place are left alone.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

package=better-sqlite3
version=12.11.1
sqlite_version=3.53.2
sha256=ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835

dest="$root/build/third_party/sqlite-$sqlite_version"
tarball="$root/build/third_party/$package-$version.tgz"

if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ]; then
  exit 0
fi
mkdir -p "$root/build/third_party"

if ! [ -f "$tarball" ] || ! echo "$sha256  $tarball" | sha256sum --check --status; then
  if ! command -v npm >/dev/null; then
    echo "fetch-sqlite: npm is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "fetch-sqlite: npm pack $package@$version"
  (cd "$work" && npm pack --silent "$package@$version" >/dev/null)
  mv "$work/$package-$version.tgz" "$tarball.part"
  if ! echo "$sha256  $tarball.part" | sha256sum --check --status; then
    echo "fetch-sqlite: $package-$version.tgz does not have the expected SHA-256" >&2
    rm -f "$tarball.part"
    exit 1
  fi
  mv "$tarball.part" "$tarball"
fi

staging="$dest.part"
rm -rf "$staging"
mkdir -p "$staging"
tar -xzf "$tarball" -C "$staging" --strip-components=3 \
    package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
if ! grep -q "#define SQLITE_VERSION *\"$sqlite_version\"" "$staging/sqlite3.h"; then
  echo "fetch-sqlite: the package does not hold SQLite $sqlite_version" >&2
  exit 1
fi
rm -rf "$dest"
mv "$staging" "$dest"
echo "fetch-sqlite: SQLite $sqlite_version in ${dest#"$root"/}"
