#!/usr/bin/env bash
# Replays the targets that run the start-up registrations and the stores
# with a data folder and a home folder of their own, and fails when anything
# was written there: a target works in its scratch home only.
# Usage: replay-keeps-to-its-home.sh PATH-TO-zq_fuzz_replay CORPUS-FOLDER
set -euo pipefail

replay="$1"
corpus="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

for target in fuzz_reply_items fuzz_item_archive fuzz_protobuf_reply fuzz_legacy_store fuzz_shared_login \
  fuzz_shell_replies; do
  HOME="$data" XDG_DATA_HOME="$data" "$replay" "$target" "$corpus/$target" >/dev/null
done
if [ -n "$(ls -A "$data")" ]; then
  echo "a fuzz target wrote into the user's folders:"
  find "$data"
  exit 1
fi
echo "the targets kept to their scratch homes"
