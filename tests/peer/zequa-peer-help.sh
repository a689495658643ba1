#!/usr/bin/env bash
# zequa-peer --help prints its usage on stdout and exits 0.
# Usage: zequa-peer-help.sh PATH-TO-zequa-peer
set -euo pipefail

status=0
out="$("$1" --help)" || status=$?
[ "$status" -eq 0 ] || { echo "zequa-peer --help exited $status"; exit 1; }
case "$out" in
  "usage: zequa-peer "*) echo "zequa-peer --help printed its usage" ;;
  *) echo "zequa-peer --help printed: $out"; exit 1 ;;
esac
