#!/usr/bin/env bash
# run_window_test.sh [--monitor] [--lang en]: a newcomer's first command, under the caller's
# X server. `scripts/run --demo [--monitor] [--lang en]` builds the optimised tree and starts
# its window on the simulated meter, in English when asked (told by the monitor's title). The test passes once that window is mapped, and then ends it. If no window
# comes up, it fails with what the build or the program said.
set -u
cd "$(dirname "$0")/../.."
title='-=Kestrion=-'
[ "${1:-}" = --monitor ] && title='мониторинг'
[ "${1:-}" = --monitor ] && [[ " $* " == *" --lang en "* ]] && title='Kestrion — monitor$'
log=$(mktemp)
# A session of its own, so that whatever is left of the run can be ended as one group.
setsid scripts/run --demo "$@" > "$log" 2>&1 &
run=$!
trap 'kill -- -$run 2>/dev/null; rm -f "$log"' EXIT

window=""
for _ in $(seq 900); do  # up to three minutes: scripts/run builds first if the tree is not up to date
  window=$(xdotool search --onlyvisible --name -- "$title" 2>/dev/null | head -1)
  [ -n "$window" ] && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "FAIL scripts/run --demo $*: no window came up. It said:"
  cat "$log"
  exit 1
fi
if ! grep -q "Simulated meter on Port 100" "$log"; then
  echo "FAIL scripts/run --demo $*: the window came up without the simulated meter"
  exit 1
fi
kill "$(xdotool getwindowpid "$window")"
wait "$run"
echo "ok   scripts/run --demo $*: the window came up"
