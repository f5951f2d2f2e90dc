#!/usr/bin/env bash
# arm64_station_test.sh CLI SIM: the arm64 package's kestrion-cli, run under qemu's user-mode
# emulation against the build machine's simulated meter, as a station on a Raspberry Pi runs:
# it monitors a few readings, writes its CSV, answers /metrics and its page, and tells its start.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
emulated() { qemu-aarch64-static "$cli" "$@"; }
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

check "an arm64 program" 1 "$(file -L "$cli" | grep -c 'ARM aarch64')"
check "--version" "0 kestrion-cli" "$(emulated --version > "$dir/version"; echo $?) $(cut -d' ' -f1 "$dir/version")"

"$sim" --link "$dir/ttyUSB0" --background 27 > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done
port=$(free_port)
emulated monitor --port 100 --interval 1 --count 4 --csv "$dir/f.csv" --listen "127.0.0.1:$port" \
  > "$dir/out" 2> "$dir/err" &
mon=$!
metrics=""
for _ in $(seq 100); do
  metrics=$(curl -fsS "http://127.0.0.1:$port/metrics" 2>/dev/null) && grep -q '^kestrion_dose_rate_microroentgen_per_hour ' <<<"$metrics" &&
    curl -fsS "http://127.0.0.1:$port/" > "$dir/page" 2>/dev/null && break
  sleep 0.1
done
check "/metrics: the dose rate" "kestrion_dose_rate_microroentgen_per_hour 27" \
  "$(grep '^kestrion_dose_rate_microroentgen_per_hour ' <<<"$metrics")"
wait $mon
check "monitor: exit" 0 $?
check "CSV: a header and four rows of 27" "5 27 27 27 27" \
  "$(wc -l < "$dir/f.csv") $(tail -n +2 "$dir/f.csv" | cut -d, -f2 | tr '\n' ' ' | sed 's/ $//')"
check "the start line" \
  "kestrion-cli: monitoring $dir/ttyUSB0 every 1 s for 4 readings; rows to $dir/f.csv, /metrics and the page on 127.0.0.1:$port" \
  "$(grep -m1 ': monitoring ' "$dir/err")"
check "the page's address" "kestrion-cli: the page: http://127.0.0.1:$port/" "$(grep -m1 ': the page: ' "$dir/err")"
check "the page" 1 "$(grep -c '^<title>Kestrion station</title>$' "$dir/page")"
exit $fail
