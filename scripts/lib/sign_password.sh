# Sourced by the release scripts. stash_sign_password DIR moves QUILLFEN_SIGN_PASSWORD,
# when set, into a file only the owner can read inside DIR (a private folder the
# caller removes), unsets it and points QUILLFEN_SIGN_PASSWORD_FILE there: no later
# step inherits the password and no command line carries it (printf is a builtin).
stash_sign_password() {
  chmod 700 "$1"
  if [ -n "${QUILLFEN_SIGN_PASSWORD:-}" ]; then
    (umask 077 && printf '%s' "$QUILLFEN_SIGN_PASSWORD" > "$1/password")
    unset QUILLFEN_SIGN_PASSWORD
    export QUILLFEN_SIGN_PASSWORD_FILE=$1/password
  fi
}
