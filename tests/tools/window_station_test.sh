#!/usr/bin/env bash
# window_station_test.sh COMMAND...: the monitor window set up from "Публикация…" (the
# publishesWhatTheDialogSetsUp case of COMMAND, monitor_window_test on Linux or under Wine),
# against the stand-ins: /metrics and the page's /api/now read from Linux, states in a local
# mosquitto, points, an upload and an alert at the stand-in services, and the password
# nowhere in what it said.
set -u
here="$(dirname "$0")"
. "$here/stand_ins.sh"
. "$here/check.sh"
mosquitto_sub -h 127.0.0.1 -p "$mqtt" -t 'kestrion/window/state' -C 2 -W 180 > "$work/states" &
sub=$!
# Scraped from the start, as Prometheus would: the window shows /metrics working once it is.
(while :; do
   curl -sf "http://127.0.0.1:$metrics/metrics" > "$work/scrape" && mv "$work/scrape" "$work/scraped"
   curl -sf "http://127.0.0.1:$metrics/api/now" > "$work/now" && grep -q '"dose_rate_uR_h":27' "$work/now" &&
     mv "$work/now" "$work/page-now"
   sleep 0.5
 done) &
pids+=($!)

KESTRION_TEST_SERVICES="$url" KESTRION_TEST_MQTT="mqtt://127.0.0.1:$mqtt" KESTRION_TEST_LISTEN="127.0.0.1:$metrics" \
  "$@" publishesWhatTheDialogSetsUp > "$work/out" 2>&1
rc=$?
cat "$work/out"
check "the window's own checks" 0 "$rc"
check "it ran, not skipped" 0 "$(grep -c '^SKIP' "$work/out")"
check "/metrics scraped from Linux" 1 "$(grep -c '^kestrion_dose_rate_microroentgen_per_hour 27' "$work/scraped" 2>/dev/null)"
wait "$sub"
# The page reads the window's station too, with the outputs as the window's list holds them.
check "the page's reading" 1 "$(grep -c '"dose_rate_uR_h":27' "$work/page-now" 2>/dev/null)"
check "the page's outputs" "/metrics MQTT" \
  "$(python3 -c 'import json,sys; print(*sorted(o["name"] for o in json.load(open(sys.argv[1]))["outputs"] if o["name"] in ("MQTT", "/metrics")))' "$work/page-now")"
check "MQTT states received" 2 "$(grep -c '"dose_rate_uR_h":27' "$work/states")"
check "an upload received" 1 \
  "$(grep -m1 -c '"path": "/radmon.php?function=submit&user=station7&password=hunter2%20pw&value=' "$work/maps.log")"
check "a point received by InfluxDB" 1 "$(grep -m1 -c '"path": "/write?db=kestrion", "title": null, "body": "kestrion,device=' "$work/maps.log")"
check "an alert received" 1 "$(grep -m1 -c '"path": "/alerts"' "$work/maps.log")"
check "the password shown nowhere" 0 "$(grep -c hunter2 "$work/out")"
exit "$fail"
