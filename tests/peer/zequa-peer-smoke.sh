#!/usr/bin/env bash
# Starts the zequa-peer executable on a free port (it may take a while to
# start on a loaded machine: it draws its tiles first), asks its ping route over
# loopback and stops it with SIGTERM. Usage: zequa-peer-smoke.sh PATH-TO-zequa-peer
set -euo pipefail

peer="$1"
out="$(mktemp)"
trap 'kill "$pid" 2>/dev/null || true; rm -f "$out"' EXIT

"$peer" --port 0 >"$out" &
pid=$!

port=""
for _ in $(seq 1 600); do
  port="$(sed -n 's|^zequa-peer listening on http://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$out")"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "zequa-peer exited early"; cat "$out"; exit 1; }
  sleep 0.05
done
[ -n "$port" ] || { echo "zequa-peer printed no port"; cat "$out"; exit 1; }

exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /peer/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
reply="$(cat <&3)"
exec 3>&-
case "$reply" in
  "HTTP/1.1 200"*pong*) ;;
  *) echo "unexpected reply: $reply"; exit 1 ;;
esac

kill -TERM "$pid"
wait "$pid"
echo "zequa-peer served /peer/ping on port $port and stopped cleanly"
