#!/usr/bin/env bash
# Starts or stops the stand-in publisher API for a ctest run.
#   fixture.sh start DIR   start it in the background; its port appears in DIR/port
#   fixture.sh stop DIR    stop the server that `start` left in DIR/pid
# The server also serves HTTPS with a fresh self-signed certificate (port in
# DIR/port.tls), which clients must refuse. The server runs detached with its stdio on files, so ctest never waits on its pipes,
# and it stops by itself after 15 idle minutes if a run is cut off before `stop`.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cmd=$1 dir=$2
mkdir -p "$dir"

ours_running() {  # the pid in DIR/pid is alive and is this server
  [ -f "$dir/pid" ] || return 1
  local pid; pid=$(cat "$dir/pid")
  [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q standin_api.py
}

stop() {
  if ours_running; then
    local pid; pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$dir/pid" "$dir/port" "$dir/port.tls"
}

case "$cmd" in
  start)
    stop
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
      -keyout "$dir/self_signed.key" -out "$dir/self_signed.pem" >/dev/null 2>&1
    setsid python3 "$here/standin_api.py" --port-file "$dir/port" --idle-exit 900 \
      --tls-cert "$dir/self_signed.pem" --tls-key "$dir/self_signed.key" \
      --tls-port-file "$dir/port.tls" </dev/null >"$dir/log" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 150); do
      if [ -s "$dir/port" ]; then echo "stand-in API on port $(cat "$dir/port")"; exit 0; fi
      sleep 0.1
    done
    echo "stand-in API did not start; its log:" >&2
    cat "$dir/log" >&2
    exit 1
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
