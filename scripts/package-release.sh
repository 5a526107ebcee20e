#!/usr/bin/env bash
# Packs a release zip from already built Windows binaries:
#   dist/quillfen-<version>-win64.zip holding quillfen.exe, quillfen-export.exe,
#   the player's guide (EN, RU, UK), the licence and SHA256SUMS of those files.
# usage: scripts/package-release.sh BIN_DIR OUT_DIR
# scripts/release.sh calls it after a clean build; the release test calls it on the
# build it tests. Prints the zip's path.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$1
out_dir=$2

version=$(sed -n 's/^project(quillfen VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package-release: no project version in CMakeLists.txt" >&2; exit 1; }
name="quillfen-$version-win64"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
cp "$bin_dir/quillfen.exe" "$bin_dir/quillfen-export.exe" "$stage/$name/"
# The builds carry debug information for developers; players get the programs alone.
x86_64-w64-mingw32-strip --strip-debug "$stage/$name/quillfen.exe" "$stage/$name/quillfen-export.exe"
cp "$root"/docs/guide/GUIDE-en.txt "$root"/docs/guide/GUIDE-ru.txt "$root"/docs/guide/GUIDE-uk.txt \
   "$stage/$name/"
cp "$root/LICENSE" "$stage/$name/LICENSE.txt"
(cd "$stage/$name" && sha256sum -- * > SHA256SUMS)

mkdir -p "$out_dir"
zip="$(cd "$out_dir" && pwd)/$name.zip"
rm -f "$zip"
# Python's zipfile, so that no zip program is needed; one folder inside the zip,
# so unpacking never scatters files.
(cd "$stage" && python3 - "$zip" "$name" <<'PY'
import os, sys, zipfile
target, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for entry in sorted(os.listdir(folder)):
        archive.write(os.path.join(folder, entry), folder + "/" + entry)
PY
)
echo "$zip"
