#!/usr/bin/env bash
# Starts the zequa-peer executable with a settings file that names a share
# key, as the run command does, and asks its share command without a login:
# the command answers with its refusal of a call without a session ticket
# (a peer started without the key has no such path). Usage: zequa-peer-share.sh
# PATH-TO-zequa-peer
set -euo pipefail

peer="$1"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

printf '{"signSuffix": "zqdev-test1", "shareKey": "00112233445566778899aabbccddeeff"}\n' >"$work/settings.json"
"$peer" --port 0 --settings "$work/settings.json" >"$work/out" &
pid=$!

port=""
for _ in $(seq 1 600); do
  port="$(sed -n 's|^zequa-peer listening on http://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$work/out")"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "zequa-peer exited early"; cat "$work/out"; exit 1; }
  sleep 0.05
done
[ -n "$port" ] || { echo "zequa-peer printed no port"; cat "$work/out"; exit 1; }

# Signed as the client signs its calls: the upper-case MD5 of the sorted
# "name=value" pairs followed by the sign suffix.
sign="$(printf '%s' 'fname=xtitle=tzqdev-test1' | md5sum | cut -d' ' -f1 | tr 'a-f' 'A-F')"
body="fname=x&title=t&sign=$sign"
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'POST /c/c/thread/sdkshare HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s' \
  "${#body}" "$body" >&3
reply="$(cat <&3)"
exec 3>&-
# The share command's own refusal of a call without a session ticket.
case "$reply" in
  "HTTP/1.1 200"*'"error_code":"1"'*) ;;
  *) echo "unexpected reply: $reply"; exit 1 ;;
esac

kill -TERM "$pid"
wait "$pid"
echo "zequa-peer answered the share command and stopped cleanly"
