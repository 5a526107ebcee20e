#!/usr/bin/env bash
# A signed release, with a throw-away certificate authority, signer and time-stamp
# server made here: packed by the release packer from this build, once from a PKCS#12
# file and once from a certificate and an encrypted key with an RFC 3161 time stamp,
# each with a password. Both programs must pass osslsigncode verify (trusting only the
# throw-away authority), carry the time stamp when one was asked for, give back the
# unsigned build byte for byte without their signature, match SHA256SUMS, and keep
# the version resource; the password must show in no output and no file of the release.
# usage: signing_test.sh BIN_DIR VERSION_PROBE_EXE WORK_DIR WINEPREFIX VERSION
set -euo pipefail
bin_dir=$1 probe=$2 work=$3 prefix=$4 version=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "release_signing: $*" >&2; exit 1; }
command -v osslsigncode >/dev/null || fail "osslsigncode is missing: run scripts/setup.sh"

rm -rf "$work"
mkdir -p "$work/keys"
keys=$work/keys
password="pw-$RANDOM-$RANDOM-never-shown"
printf '%s' "$password" > "$keys/password"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/ca.key" -out "$keys/ca.crt" -days 2 \
  -subj "/CN=Quillfen throw-away test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
openssl req -newkey rsa:2048 -passout "file:$keys/password" -keyout "$keys/signer.key" \
  -out "$keys/signer.csr" -subj "/CN=Quillfen throw-away test signer" 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=codeSigning" > "$keys/signer.ext"
openssl x509 -req -in "$keys/signer.csr" -CA "$keys/ca.crt" -CAkey "$keys/ca.key" \
  -CAcreateserial -days 1 -extfile "$keys/signer.ext" -out "$keys/signer.crt" 2>/dev/null
# (One password file cannot serve as both -passin and -passout: openssl then reads
# one line for each.)
pw=$password openssl pkcs12 -export -in "$keys/signer.crt" -inkey "$keys/signer.key" -passin env:pw \
  -certfile "$keys/ca.crt" -out "$keys/signer.p12" -passout env:pw
cat "$keys/signer.crt" "$keys/ca.crt" > "$keys/chain.crt"

# The time-stamp server: openssl ts behind a local HTTP port.
openssl req -newkey rsa:2048 -nodes -keyout "$keys/tsa.key" -out "$keys/tsa.csr" \
  -subj "/CN=Quillfen throw-away test TSA" 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=critical,timeStamping" > "$keys/tsa.ext"
openssl x509 -req -in "$keys/tsa.csr" -CA "$keys/ca.crt" -CAkey "$keys/ca.key" \
  -CAcreateserial -days 1 -extfile "$keys/tsa.ext" -out "$keys/tsa.crt" 2>/dev/null
echo 01 > "$keys/tsa.serial"
cat > "$keys/tsa.cnf" <<EOF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $keys/tsa.serial
crypto_device = builtin
signer_cert = $keys/tsa.crt
certs = $keys/ca.crt
signer_key = $keys/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
EOF
python3 "$here/timestamp_server.py" "$keys/tsa.cnf" "$work/tsa.port" &
tsa_pid=$!
trap 'kill "$tsa_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/tsa.port" ] && break; sleep 0.05; done
[ -s "$work/tsa.port" ] || fail "the time-stamp server did not start"
tsa_url="http://127.0.0.1:$(cat "$work/tsa.port")/"

# The unsigned release of the same build, to compare with.
unsigned_zip=$(bash "$root/scripts/package-release.sh" "$bin_dir" "$work/unsigned" 2>"$work/unsigned.err")
grep -q "the release is unsigned" "$work/unsigned.err" || fail "an unsigned release does not say so"
python3 -m zipfile -e "$unsigned_zip" "$work/unsigned/unpacked"
name=quillfen-$version-win64

check() {  # KIND, TIME_STAMPED (yes|no), then the settings that sign
  local kind=$1 stamped=$2; shift 2
  local out=$work/$kind
  mkdir -p "$out"
  env "$@" bash "$root/scripts/package-release.sh" "$bin_dir" "$out" >"$out/output" 2>&1 ||
    { cat "$out/output" >&2; fail "$kind: packing failed"; }
  python3 -m zipfile -e "$out/$name.zip" "$out/unpacked"
  local folder=$out/unpacked/$name
  (cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "$kind: SHA256SUMS does not match"
  for exe in quillfen.exe quillfen-export.exe; do
    ! cmp -s "$folder/$exe" "$work/unsigned/unpacked/$name/$exe" || fail "$kind: $exe is not signed"
    osslsigncode verify -CAfile "$keys/ca.crt" -TSA-CAfile "$keys/ca.crt" -in "$folder/$exe" >"$out/verify-$exe" 2>&1 ||
      { cat "$out/verify-$exe" >&2; fail "$kind: $exe does not verify"; }
    grep -q "Message digest algorithm *: SHA256" "$out/verify-$exe" ||
      fail "$kind: $exe is not signed with SHA-256"
    grep -q "Quillfen throw-away test signer" "$out/verify-$exe" || fail "$kind: $exe: wrong signer"
    if [ "$stamped" = yes ]; then
      grep -q "Timestamp Server Signature verification: ok" "$out/verify-$exe" ||
        fail "$kind: $exe carries no valid time stamp"
    else
      ! grep -q "Timestamp time" "$out/verify-$exe" || fail "$kind: $exe is time-stamped unasked"
    fi
    osslsigncode remove-signature -in "$folder/$exe" -out "$out/$exe.unsigned" >/dev/null
    cmp -s "$out/$exe.unsigned" "$work/unsigned/unpacked/$name/$exe" ||
      fail "$kind: $exe without its signature is not the unsigned build"
    grep -qF "$(cd "$out" && sha256sum "$exe.unsigned" | cut -d' ' -f1)  $exe" "$out/$name.buildinfo.txt" ||
      fail "$kind: the build info lacks the unsigned $exe's SHA-256"
  done
  grep -q "^signature: Authenticode (SHA-256)" "$out/$name.buildinfo.txt" ||
    fail "$kind: the build info does not say signed"
  local versions
  versions=$("$root/scripts/wine-run.sh" "$prefix" "$probe" "Z:${folder//\//\\}\\quillfen.exe" | tr -d '\r') ||
    fail "$kind: the signed quillfen.exe has no version resource"
  [ "$versions" = "$version"$'\n'"$version.0" ] || fail "$kind: version resource reads $versions"
  ! grep -rqaF "$password" "$out/output" "$out"/verify-* "$out/$name.zip" "$out/$name.buildinfo.txt" ||
    fail "$kind: the password shows in the output"
}
check pkcs12 no QUILLFEN_SIGN_PKCS12="$keys/signer.p12" QUILLFEN_SIGN_PASSWORD="$password"
check pem yes QUILLFEN_SIGN_CERT="$keys/chain.crt" QUILLFEN_SIGN_KEY="$keys/signer.key" \
  QUILLFEN_SIGN_PASSWORD_FILE="$keys/password" QUILLFEN_SIGN_TIMESTAMP_URL="$tsa_url"

# Half a setting is refused rather than quietly giving an unsigned release.
if env QUILLFEN_SIGN_CERT="$keys/chain.crt" bash "$root/scripts/package-release.sh" "$bin_dir" \
     "$work/half" >"$work/half.output" 2>&1; then
  fail "a certificate without a key was accepted"
fi
grep -q "QUILLFEN_SIGN_CERT and QUILLFEN_SIGN_KEY go together" "$work/half.output" ||
  fail "no clear message for a certificate without a key: $(cat "$work/half.output")"
# A wrong password fails the release and does not show the password either.
if env QUILLFEN_SIGN_PKCS12="$keys/signer.p12" QUILLFEN_SIGN_PASSWORD="wrong-$password" \
     bash "$root/scripts/package-release.sh" "$bin_dir" "$work/wrong" >"$work/wrong.output" 2>&1; then
  fail "a wrong password was accepted"
fi
! grep -qF "$password" "$work/wrong.output" || fail "a failed signing shows the password"
[ ! -e "$work/wrong/$name.zip" ] || fail "a failed signing left a zip"
rm -rf "$keys"
echo "release_signing: both programs signed, verified and unsigned again"
