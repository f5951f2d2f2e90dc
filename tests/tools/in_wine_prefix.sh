#!/usr/bin/env bash
# in_wine_prefix.sh [--meter SIM [SIM-OPTION...]] -- COMMAND...: runs COMMAND in a private
# Wine prefix, fresh for it (under the caller's X server, where there is one). Making a prefix
# takes Wine ten seconds, so one is made per user and copied for each command. With --meter,
# the prefix's COM5 is a kestrion-sim terminal, and COMMAND sees METER_RECORD, the file in
# which the simulator records every text it receives.
set -u
sim=""
sim_options=()
if [ "$1" = --meter ]; then
  sim="$2"; shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do sim_options+=("$1"); shift; done
fi
shift
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" METER_RECORD="$work/received"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wineserver -k 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

template="${TMPDIR:-/tmp}/kestrion-wine-prefix-$(id -u)"
if [ ! -e "$template" ]; then
  made=$(mktemp -d)
  WINEPREFIX="$made/prefix" wineboot -i > /dev/null 2>&1 && WINEPREFIX="$made/prefix" wineserver -w
  mv -T "$made/prefix" "$template" 2>/dev/null  # unless another command made it meanwhile
  rm -rf "$made"
fi
# Only a template of this user's own: another user's could hold anything.
if [ -d "$template" ] && [ -O "$template" ] && [ ! -L "$template" ]; then
  cp -a "$template" "$WINEPREFIX"
else
  wineboot -i > /dev/null 2>&1
fi
if [ -n "$sim" ]; then
  "$sim" --link "$work/meter" --record "$METER_RECORD" "${sim_options[@]}" > /dev/null &
  pid=$!
  for _ in $(seq 50); do [ -L "$work/meter" ] && break; sleep 0.05; done
  ln -sfn "$(readlink "$work/meter")" "$WINEPREFIX/dosdevices/com5"
fi
"$@"
