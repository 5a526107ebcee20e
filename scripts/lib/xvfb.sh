# Sourced: xvfb_start starts a private Xvfb screen and exports DISPLAY; xvfb_stop ends it.
xvfb_start() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  QUILLFEN_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "xvfb: display :$n did not come up" >&2
  return 1
}

xvfb_stop() {
  if [ -n "${QUILLFEN_XVFB_PID:-}" ]; then
    kill "$QUILLFEN_XVFB_PID" 2>/dev/null || true
    wait "$QUILLFEN_XVFB_PID" 2>/dev/null || true
    QUILLFEN_XVFB_PID=
  fi
}
