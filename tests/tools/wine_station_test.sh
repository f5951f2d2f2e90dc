#!/usr/bin/env bash
# kestrion-cli.exe monitor's network outputs under Wine, run by in_wine_prefix.sh (COM5 is a
# kestrion-sim terminal): /metrics scraped from Linux, uploads and an alert received by the
# stand-in services, and states received by a local mosquitto.
set -u
exe="$1"
here="$(dirname "$0")"
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
. "$here/check.sh"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

python3 "$here/fake_services.py" "$work/maps.log" "$work/maps.replies" "$work/maps.port" &
pids+=($!)
mqtt=$(free_port); metrics=$(free_port)
printf '%s\n' "listener $mqtt 127.0.0.1" "allow_anonymous true" "persistence false" "user $(id -un)" > "$work/broker.conf"
mosquitto -c "$work/broker.conf" > "$work/broker.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/maps.port" ] && mosquitto_pub -h 127.0.0.1 -p "$mqtt" -t probe -m x 2>/dev/null && break; sleep 0.1; done
mosquitto_sub -h 127.0.0.1 -p "$mqtt" -t 'kestrion/+/state' -C 2 -W 120 > "$work/states" &
sub=$!
url="http://127.0.0.1:$(cat "$work/maps.port")"
printf 's3cret pw\n' > "$work/radmon.pw"

wine "$exe" monitor --port 5 --interval 1 --count 40 --listen "127.0.0.1:$metrics" --mqtt "mqtt://127.0.0.1:$mqtt" \
  --upload radmon --upload-url "radmon=$url" --upload-every 2 --radmon-user meter \
  --radmon-password-file "$(winepath -w "$work/radmon.pw")" --notify "$url/alerts" --notify-above 1 \
  > "$work/out" 2> "$work/err" &
mon=$!
scraped=""
for _ in $(seq 300); do
  scraped=$(curl -sf "http://127.0.0.1:$metrics/metrics") && grep -q '^kestrion_up 1' <<<"$scraped" && break
  sleep 0.1
done
check "/metrics scraped from Linux" 1 "$(grep -c '^kestrion_dose_rate_microroentgen_per_hour [0-9]' <<<"$scraped")"
wait "$sub"
check "MQTT states received" 2 "$(grep -c '"dose_rate_uR_h":[0-9]' "$work/states")"
for _ in $(seq 300); do grep -q radmon.php "$work/maps.log" 2>/dev/null && grep -q /alerts "$work/maps.log" && break; sleep 0.1; done
kill -INT "$mon" 2>/dev/null; wait "$mon"
check "an upload received" 1 "$(grep -m1 -c '"path": "/radmon.php?function=submit&user=meter&password=s3cret%20pw&value=' "$work/maps.log")"
check "an alert received" 1 "$(grep -m1 -c '"path": "/alerts"' "$work/maps.log")"
check "the password shown nowhere" 0 "$(grep -c s3cret "$work/out" "$work/err" | awk -F: '{s+=$2} END {print s}')"
[ "$fail" = 0 ] || { echo "its standard error:"; cat "$work/err"; }
exit $fail
