# Shared by the online command-line tests: a private device folder for the simulators,
# the processes to stop at the end, a meter to start, and check (from check.sh).
dir=$(mktemp -d)
export KESTRION_DEV_DIR="$dir"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"

# A simulated meter at $dir/ttyUSB0 (Port 100) with a steady background of 27 µR/h (or the
# one given), and a free local port in $port for the station to listen on.
steady_meter_and_port() {
  "$sim" --link "$dir/ttyUSB0" --background "${1:-27}" > /dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
}
