#!/usr/bin/env bash
# Runs a test as an ordinary user. Root passes the permission checks a user meets (an
# exclusive port, a device of a group), so as root drop to nobody; otherwise run as is.
set -u
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
exec setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp XDG_RUNTIME_DIR= "$@"
