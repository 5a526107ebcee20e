#!/usr/bin/env bash
# Packs a release from already built Windows binaries:
#   OUT_DIR/quillfen-<version>-win64.zip holding quillfen.exe, quillfen-export.exe,
#     the player's guide (EN, RU, UK), the licence and SHA256SUMS of those files;
#   OUT_DIR/quillfen-<version>-win64.buildinfo.txt beside it: the commit, the Debian
#     packages that built it and the SHA-256 of every file, for anyone who rebuilds
#     it to compare with.
# usage: scripts/package-release.sh BIN_DIR OUT_DIR
# scripts/release.sh calls it after a clean build; the release tests call it on the
# build they test. Prints the zip's path.
#
# The same binaries give the same bytes: every time stamp is SOURCE_DATE_EPOCH
# (default: the commit time of this checkout's HEAD), the zip's order and
# permissions are fixed. QUILLFEN_RELEASE_COMMIT names the commit when the tree is
# no git checkout (release.sh packs an exported tree).
#
# Signing (Authenticode, SHA-256, through osslsigncode) happens when a certificate is
# given in the environment; without one the release is unsigned and says so:
#   QUILLFEN_SIGN_PKCS12                  a PKCS#12 file (.p12/.pfx) with key and chain, or
#   QUILLFEN_SIGN_CERT + QUILLFEN_SIGN_KEY  the certificate (chain) and its private key
#   QUILLFEN_SIGN_PASSWORD_FILE           a file holding the password of either, or
#   QUILLFEN_SIGN_PASSWORD                the password itself (moved into a private file
#                                         at once, so that no command line carries it)
#   QUILLFEN_SIGN_TIMESTAMP_URL           an RFC 3161 time-stamp server (optional)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$1
out_dir=$2
fail() { echo "package-release: $*" >&2; exit 1; }
# The file order of SHA256SUMS and the time stamps must not depend on who packs.
export LC_ALL=C TZ=UTC
# Debian's Python, whose zipfile and zlib the build info names, even where another
# Python comes first on the PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

private=$(mktemp -d)
stage=$(mktemp -d)
trap 'rm -rf "$private" "$stage"' EXIT
source "$root/scripts/lib/sign_password.sh"
stash_sign_password "$private"

version=$(sed -n 's/^project(quillfen VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
name="quillfen-$version-win64"

commit=${QUILLFEN_RELEASE_COMMIT:-$(git -C "$root" rev-parse HEAD 2>/dev/null || true)}
[ -n "$commit" ] || fail "no commit: $root is no git checkout and QUILLFEN_RELEASE_COMMIT is unset"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct "$commit" 2>/dev/null || true)
  [ -n "$SOURCE_DATE_EPOCH" ] || fail "SOURCE_DATE_EPOCH is unset and the commit time is unknown"
fi
# strip writes the PE header's time stamp anew, from SOURCE_DATE_EPOCH when set.
export SOURCE_DATE_EPOCH

signed=false
signing=()
if [ -n "${QUILLFEN_SIGN_PKCS12:-}" ]; then
  [ -z "${QUILLFEN_SIGN_CERT:-}${QUILLFEN_SIGN_KEY:-}" ] ||
    fail "give either QUILLFEN_SIGN_PKCS12 or QUILLFEN_SIGN_CERT and QUILLFEN_SIGN_KEY, not both"
  [ -f "$QUILLFEN_SIGN_PKCS12" ] || fail "QUILLFEN_SIGN_PKCS12: no such file"
  signed=true
  signing=(-pkcs12 "$QUILLFEN_SIGN_PKCS12")
elif [ -n "${QUILLFEN_SIGN_CERT:-}${QUILLFEN_SIGN_KEY:-}" ]; then
  [ -n "${QUILLFEN_SIGN_CERT:-}" ] && [ -n "${QUILLFEN_SIGN_KEY:-}" ] ||
    fail "QUILLFEN_SIGN_CERT and QUILLFEN_SIGN_KEY go together"
  [ -f "$QUILLFEN_SIGN_CERT" ] || fail "QUILLFEN_SIGN_CERT: no such file"
  [ -f "$QUILLFEN_SIGN_KEY" ] || fail "QUILLFEN_SIGN_KEY: no such file"
  signed=true
  signing=(-certs "$QUILLFEN_SIGN_CERT" -key "$QUILLFEN_SIGN_KEY")
fi
if $signed; then
  command -v osslsigncode >/dev/null || fail "osslsigncode is missing: run scripts/setup.sh"
  if [ -n "${QUILLFEN_SIGN_PASSWORD_FILE:-}" ]; then
    [ -f "$QUILLFEN_SIGN_PASSWORD_FILE" ] || fail "QUILLFEN_SIGN_PASSWORD_FILE: no such file"
    signing+=(-readpass "$QUILLFEN_SIGN_PASSWORD_FILE")
  fi
  [ -z "${QUILLFEN_SIGN_TIMESTAMP_URL:-}" ] || signing+=(-ts "$QUILLFEN_SIGN_TIMESTAMP_URL")
elif [ -n "${QUILLFEN_SIGN_TIMESTAMP_URL:-}${QUILLFEN_SIGN_PASSWORD_FILE:-}" ]; then
  fail "a password or time-stamp server is given but no certificate"
fi

programs=(quillfen.exe quillfen-export.exe)
mkdir "$stage/$name" "$stage/unsigned"
for exe in "${programs[@]}"; do
  [ -f "$bin_dir/$exe" ] || fail "$bin_dir/$exe is missing"
  cp "$bin_dir/$exe" "$stage/unsigned/"
done
# The builds carry debug information for developers; players get the programs alone.
(cd "$stage/unsigned" && x86_64-w64-mingw32-strip --strip-debug "${programs[@]}")
"$python" "$root/scripts/lib/release_files.py" pe-normalise "${programs[@]/#/$stage/unsigned/}"
unsigned_sums=$(cd "$stage/unsigned" && sha256sum -- "${programs[@]}")

if $signed; then
  for exe in "${programs[@]}"; do
    osslsigncode sign "${signing[@]}" -h sha256 -n Quillfen \
      -in "$stage/unsigned/$exe" -out "$stage/$name/$exe" >"$private/sign.log" 2>&1 ||
      { cat "$private/sign.log" >&2; fail "signing $exe failed"; }
    # What the notes promise: the signature taken off again gives the build back.
    osslsigncode remove-signature -in "$stage/$name/$exe" -out "$private/$exe" >/dev/null 2>&1 &&
      cmp -s "$private/$exe" "$stage/unsigned/$exe" ||
      fail "$exe without its signature is not the unsigned build"
  done
  echo "package-release: signed ${programs[*]} (Authenticode, SHA-256${QUILLFEN_SIGN_TIMESTAMP_URL:+, RFC 3161 time stamp})" >&2
else
  cp "${programs[@]/#/$stage/unsigned/}" "$stage/$name/"
  echo "package-release: no certificate given: the release is unsigned" >&2
fi

cp "$root"/docs/guide/GUIDE-en.txt "$root"/docs/guide/GUIDE-ru.txt "$root"/docs/guide/GUIDE-uk.txt \
   "$stage/$name/"
cp "$root/LICENSE" "$stage/$name/LICENSE.txt"
(cd "$stage/$name" && sha256sum -- * > SHA256SUMS)

mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
zip="$out_dir/$name.zip"
rm -f "$zip"
# One folder inside the zip, so unpacking never scatters files.
(cd "$stage" && "$python" "$root/scripts/lib/release_files.py" zip "$zip" "$name" "$SOURCE_DATE_EPOCH")

# The packages whose files end up in the programs or shape the zip's bytes.
packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev mingw-w64-common libz-mingw-w64-dev cmake ninja-build
          python3 zlib1g)
! $signed || packages+=(osslsigncode)
{
  echo "Quillfen $version for Windows x64: $name.zip"
  echo
  echo "commit: $commit"
  echo "SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"
  if $signed; then
    echo "signature: Authenticode (SHA-256)${QUILLFEN_SIGN_TIMESTAMP_URL:+ with an RFC 3161 time stamp}"
  else
    echo "signature: none (no certificate was given)"
  fi
  echo
  echo "Settings built in (scripts/release.sh):"
  for setting in QUILLFEN_MANIFEST_URL QUILLFEN_CHANNEL_URL QUILLFEN_AUTHOR_TELEGRAM \
                 QUILLFEN_AUTHOR_DISCORD QUILLFEN_TANKS_DB_BASE; do
    echo "  $setting=${!setting:-}"
  done
  echo
  echo "Built on Debian 12 with these packages (dpkg-query):"
  for p in "${packages[@]}"; do
    echo "  $p $(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || echo '(not installed)')"
  done
  echo
  if $signed; then
    echo "SHA-256 of the programs as built, before signing (what a rebuild gives;"
    echo "osslsigncode remove-signature turns the signed ones back into these):"
    sed 's/^/  /' <<<"$unsigned_sums"
    echo
  fi
  fetched=()
  for f in "$root"/build/third_party/*.tgz; do [ -f "$f" ] && fetched+=("${f##*/}"); done
  if ((${#fetched[@]})); then
    echo "Sources fetched by scripts/setup.sh (build/third_party/):"
    (cd "$root/build/third_party" && sha256sum -- "${fetched[@]}") | sed 's/^/  /'
    echo
  fi
  echo "SHA-256 of the files in the zip (its SHA256SUMS):"
  sed 's/^/  /' "$stage/$name/SHA256SUMS"
  echo
  echo "SHA-256 of the zip:"
  echo "  $(cd "$out_dir" && sha256sum -- "$name.zip")"
  echo
  echo "To check: on Debian 12 with these package versions, git checkout $commit,"
  echo "bash scripts/release.sh, and compare dist/ with these figures (README: Releases)."
} > "$out_dir/$name.buildinfo.txt"
echo "$zip"
