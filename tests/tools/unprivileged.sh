#!/usr/bin/env bash
# Runs a test as an ordinary user. Root passes the permission checks a user meets (an
# exclusive port, a device of a group), so as root drop to nobody; otherwise run as is.
set -u
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
# nobody must reach the test and its programs: a checkout below /root would hide them, so
# the folders above each path given get the search bit for others (never read or write).
for path in "$@"; do
  [ -e "$path" ] || continue
  dir=$(dirname "$(readlink -f "$path")")
  while [ "$dir" != / ]; do
    [ "$(stat -c %A "$dir" | cut -c10)" = x ] || chmod o+x "$dir"
    dir=$(dirname "$dir")
  done
done
exec setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp XDG_RUNTIME_DIR= "$@"
