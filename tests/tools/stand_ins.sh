# Sourced by a station's tests: the stand-in map and alert services (fake_services.py) and a
# local mosquitto, each ended at exit. Sets `work` (a scratch folder), `url` (the services),
# `mqtt` (the broker's port), `metrics` (a free port for /metrics) and `pids`.
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

python3 "$(dirname "${BASH_SOURCE[0]}")/fake_services.py" "$work/maps.log" "$work/maps.replies" "$work/maps.port" &
pids+=($!)
mqtt=$(free_port); metrics=$(free_port)
printf '%s\n' "listener $mqtt 127.0.0.1" "allow_anonymous true" "persistence false" "user $(id -un)" > "$work/broker.conf"
mosquitto -c "$work/broker.conf" > "$work/broker.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/maps.port" ] && mosquitto_pub -h 127.0.0.1 -p "$mqtt" -t probe -m x 2>/dev/null && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/maps.port")"
