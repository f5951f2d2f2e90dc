# Shared by the online command-line tests: a private device folder for the simulators,
# the processes to stop at the end, and check (from check.sh).
dir=$(mktemp -d)
export KESTRION_DEV_DIR="$dir"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/check.sh"
