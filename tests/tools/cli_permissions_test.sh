#!/usr/bin/env bash
# What an ordinary user is told about a device node of someone else's group. Needs root to
# make such a node (a terminal of root's, group tty) and then tries it as nobody.
set -u
cli="$1"; sim="$2"
if [ "$(id -u)" -ne 0 ]; then echo "skipped: needs root to make a device the test user may not open"; exit 0; fi
dir=$(mktemp -d); chmod 755 "$dir"
pid=""
trap 'kill $pid 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
. "$(dirname "$0")/check.sh"
"$sim" --link "$dir/ttyUSB0" > /dev/null &
pid=$!
for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done
group=$(stat -L -c %G "$dir/ttyUSB0")
as_user() { KESTRION_DEV_DIR="$dir" setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
denied="permission denied: you are not in the group '$group' that owns $dir/ttyUSB0; join it with: sudo usermod -aG $group \$USER, then log out and in again"

check "ports --all" "100${tab:=$'\t'}$dir/ttyUSB0${tab}$denied" "$(as_user "$cli" ports --all)"
check "ports --all json" "permission denied" \
  "$(as_user "$cli" ports --all --json | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["state"][:17])')"
err=$(as_user "$cli" ports 2>&1 >/dev/null); rc=$?
check "ports: none found" "1 kestrion-cli: no serial port found; 'kestrion-cli doctor' tells why and what to do" "$rc $err"
err=$(as_user "$cli" status --device "$dir/ttyUSB0" 2>&1 >/dev/null); rc=$?
check "status exit" 1 $rc
check "status cause" "kestrion-cli: $dir/ttyUSB0: $denied" "$(tail -1 <<<"$err")"
out=$(as_user "$cli" doctor); rc=$?
check "doctor exit" 1 $rc
check "doctor finding" "  $denied" "$(grep -F "permission denied" <<<"$out")"
check "doctor verdict" "Verdict: no port opens; see the findings above." "$(tail -1 <<<"$out")"
KESTRION_DEV_DIR="$dir" "$cli" doctor > /dev/null; check "doctor as root" 0 $?
exit $fail
