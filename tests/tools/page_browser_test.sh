#!/usr/bin/env bash
# The station's page in a real browser (headless Chromium): it shows what /metrics says,
# follows each new reading before the next, draws a point for each reading, asks nothing of
# any other origin, logs no error, and fits a phone. With KESTRION_SCREENSHOTS set, it saves
# the page at 360x740 and at 1280x800 (light and dark) there.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
steady_meter_and_port
"$cli" monitor --port 100 --interval 4 --listen "127.0.0.1:$port" --csv "$dir/r.csv" > /dev/null 2> "$dir/mon.err" &
pids+=($!)
# Debian's python3-selenium, whichever python3 is first on the PATH.
HOME="$dir" /usr/bin/python3 "$(dirname "$0")/page_browser_test.py" "http://127.0.0.1:$port" "$dir" "${KESTRION_SCREENSHOTS:-}"
check "the page in Chromium" 0 $?
[ $fail -eq 0 ] || cat "$dir/mon.err" >&2
exit $fail
