#!/usr/bin/env bash
# The station's page in a real browser (headless Chromium): it shows what /metrics says,
# follows each new reading before the next, draws each span of its recording with axes and
# with breaks at gaps, asks nothing of any other origin, logs no error, fits a phone, tells a
# meter gone away, and speaks Russian to a Russian browser. With KESTRION_SCREENSHOTS set, it
# saves the page at 360x740 and 1280x800 (light and dark) there, in both languages.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
steady_meter_and_port 80  # above the meter's threshold, so that the alarm shows
meter=${pids[0]}
# A week recorded before this start, with a two-hour outage: the station draws it from there.
"$cli" monitor --port 100 --count 1 --csv "$dir/r.csv" > /dev/null 2> "$dir/mon.err"
python3 - "$dir/r.csv" <<'PY'
import datetime, sys
path = sys.argv[1]
header, live = open(path).read().splitlines()[:2]
cells = live.split(",")
now = datetime.datetime.now().astimezone()
rows = []
for minutes in range(7 * 24 * 60 + 60, 70, -10):
    if 3 * 60 <= minutes < 5 * 60:
        continue  # the meter away
    t = (now - datetime.timedelta(minutes=minutes)).replace(microsecond=0)
    cells[0], cells[1] = t.isoformat(), str(20 + minutes // 10 % 7)
    rows.append(",".join(cells))
open(path, "w").write(header + "\n" + "\n".join(rows) + "\n")
PY
"$cli" monitor --port 100 --interval 4 --listen "127.0.0.1:$port" --csv "$dir/r.csv" > /dev/null 2>> "$dir/mon.err" &
pids+=($!)
# Debian's python3-selenium, whichever python3 is first on the PATH.
HOME="$dir" /usr/bin/python3 "$(dirname "$0")/page_browser_test.py" "http://127.0.0.1:$port" "$dir" \
  "${KESTRION_SCREENSHOTS:-}" "$meter"
check "the page in Chromium" 0 $?
[ $fail -eq 0 ] || cat "$dir/mon.err" >&2
exit $fail
