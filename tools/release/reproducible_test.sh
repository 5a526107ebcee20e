#!/usr/bin/env bash
# Anyone who rebuilds a release gets its bytes: scripts/release.sh builds HEAD twice,
# in two folders whose paths differ, the second time with the clock 400 days on
# (faketime), another time zone, locale and umask and fewer parallel jobs. The two
# zips, every file in them and the build info beside them must be equal; the programs'
# PE time stamps and the zip entries' dates must be the commit time, and neither build
# folder may show in the programs.
# usage: reproducible_test.sh WORK_DIR
set -euo pipefail
work=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "release_reproducible: $*" >&2; exit 1; }

command -v faketime >/dev/null || fail "faketime is missing: run scripts/setup.sh"
moved=$(( $(faketime -f +400d date +%s) - $(date +%s) ))
(( moved > 399 * 86400 )) || fail "faketime does not move the clock here"
rm -rf "$work"
mkdir -p "$work/one" "$work/second-build/deeper"
work=$(cd "$work" && pwd)
jobs=${QUILLFEN_RELEASE_JOBS:-$(nproc)}
unset SOURCE_DATE_EPOCH

release() {  # LOG, then the environment and command prefix of the run
  local log=$1; shift
  if ! env "$@" bash "$root/scripts/release.sh" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "scripts/release.sh failed (log: $log)"
  fi
}
release "$work/one.log" TMPDIR="$work/one" QUILLFEN_RELEASE_DIST="$work/dist-one" \
  QUILLFEN_RELEASE_JOBS="$jobs"
(umask 027 &&
 release "$work/two.log" TMPDIR="$work/second-build/deeper" QUILLFEN_RELEASE_DIST="$work/dist-two" \
   QUILLFEN_RELEASE_JOBS=$(( jobs > 1 ? jobs - 1 : 1 )) TZ=Pacific/Kiritimati LANG=ru_RU.UTF-8 \
   faketime -f +400d)

commit=$(git -C "$root" rev-parse HEAD)
epoch=$(git -C "$root" log -1 --format=%ct HEAD)
zips=("$work"/dist-one/*.zip)
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || fail "the first release made no single zip"
zip_name=$(basename "${zips[0]}")
info_name=${zip_name%.zip}.buildinfo.txt

for run in one two; do
  python3 -m zipfile -e "$work/dist-$run/$zip_name" "$work/unpacked-$run"
done
folder=${zip_name%.zip}
differ=()
for f in "$work/unpacked-one/$folder"/*; do
  cmp -s "$f" "$work/unpacked-two/$folder/$(basename "$f")" || differ+=("$(basename "$f")")
done
((${#differ[@]} == 0)) || fail "the two builds differ in ${differ[*]}"
cmp -s "$work/dist-one/$zip_name" "$work/dist-two/$zip_name" || fail "the two zips differ"
cmp -s "$work/dist-one/$info_name" "$work/dist-two/$info_name" || fail "the two build infos differ"

grep -qx "commit: $commit" "$work/dist-one/$info_name" || fail "the build info names no commit $commit"
grep -q "^signature: none" "$work/dist-one/$info_name" || fail "the build info does not say unsigned"
grep -qF "$(cd "$work/dist-one" && sha256sum -- "$zip_name")" "$work/dist-one/$info_name" ||
  fail "the build info does not carry the zip's SHA-256"
for exe in quillfen.exe quillfen-export.exe; do
  ! grep -qaF "$work" "$work/unpacked-one/$folder/$exe" || fail "$exe holds its build folder's path"
done

# Equal is not enough: two builds could agree on the wrong time.
python3 - "$work/dist-one/$zip_name" "$epoch" <<'PY' || fail "a time stamp is not the commit's"
import struct, sys, time, zipfile
path, epoch = sys.argv[1], int(sys.argv[2])
want = time.gmtime(epoch)[:5] + (time.gmtime(epoch).tm_sec // 2 * 2,)
with zipfile.ZipFile(path) as archive:
    for info in archive.infolist():
        if info.date_time != want:
            sys.exit(f"{info.filename} is dated {info.date_time}, the commit {want}")
        if info.external_attr >> 16 != 0o100644:
            sys.exit(f"{info.filename} has mode {oct(info.external_attr >> 16)}")
        if info.filename.endswith(".exe"):
            data = archive.read(info)
            pe = struct.unpack_from("<I", data, 0x3C)[0]
            stamp = struct.unpack_from("<I", data, pe + 8)[0]
            if stamp != epoch:
                sys.exit(f"{info.filename}: PE time stamp {stamp}, the commit {epoch}")
PY
rm -rf "$work/unpacked-one" "$work/unpacked-two"
echo "release_reproducible: $zip_name $(cut -d' ' -f1 < <(sha256sum "$work/dist-one/$zip_name")) twice"
