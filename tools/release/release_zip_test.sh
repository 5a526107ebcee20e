#!/usr/bin/env bash
# The release zip as a player gets it: packed from this build's binaries by the
# release packer, unpacked into a fresh folder, its checksums verified, and under
# Wine quillfen-export.exe --help runs and quillfen.exe carries the project
# version in its version resource.
# usage: release_zip_test.sh BIN_DIR VERSION_PROBE_EXE WORK_DIR WINEPREFIX VERSION
set -euo pipefail
bin_dir=$1 probe=$2 work=$3 prefix=$4 version=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "release_zip: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
zip=$(bash "$root/scripts/package-release.sh" "$bin_dir" "$work/dist")
[ "$(basename "$zip")" = "quillfen-$version-win64.zip" ] || fail "unexpected name $zip"

python3 -m zipfile -e "$zip" "$work/unpacked"
folder="$work/unpacked/quillfen-$version-win64"
for f in quillfen.exe quillfen-export.exe GUIDE-en.txt GUIDE-ru.txt GUIDE-uk.txt LICENSE.txt \
         SHA256SUMS; do
  [ -f "$folder/$f" ] || fail "$f missing from the zip"
done
[ "$(ls "$work/unpacked")" = "quillfen-$version-win64" ] || fail "the zip holds more than one folder"
(cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
grep -q "Copyright (c) 2026 the Quillfen developers" "$folder/LICENSE.txt" || fail "licence"
for f in GUIDE-en.txt GUIDE-ru.txt GUIDE-uk.txt; do
  grep -q "application" "$folder/$f" || fail "$f says nothing about the application id"
  grep -q "F1" "$folder/$f" || fail "$f names no hotkeys"
  grep -q "config.json" "$folder/$f" || fail "$f does not say where the settings live"
done

help=$("$root/scripts/wine-run.sh" "$prefix" "$folder/quillfen-export.exe" --help) ||
  fail "quillfen-export.exe --help failed"
grep -q "^usage: quillfen-export" <<<"$help" || fail "no usage text: $help"

versions=$("$root/scripts/wine-run.sh" "$prefix" "$probe" "Z:${folder//\//\\}\\quillfen.exe" | tr -d '\r') ||
  fail "quillfen.exe has no version resource"
[ "$(sed -n 1p <<<"$versions")" = "$version" ] ||
  fail "ProductVersion $(sed -n 1p <<<"$versions") is not the project version $version"
[ "$(sed -n 2p <<<"$versions")" = "$version.0" ] ||
  fail "file version $(sed -n 2p <<<"$versions") is not the project version $version"
echo "release_zip: $(basename "$zip") checked"
