#!/usr/bin/env bash
# kestrion-cli stats: a small table computed by hand, a generated week against an independent
# computation in Python, spans, and what is refused.
set -u
cli="$1"
. "$(dirname "$0")/check.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
header="time,dose_rate_uR_h,pulses_per_minute,max_background_uR_h,mean_last_minute_uR_h,mean_log_period_uR_h,max_log_period_uR_h,total_pulses,session_pulses,temperature_c,temperature_min_c,temperature_max_c,pressure,pressure_min,pressure_max,battery_mV,charge_cycles,card_free_MB,card_total_MB"

# By hand: intervals 10, 10, 80, 10, so 80 s is a gap; dose (10·10 + 10·10 + 20·10) s / 3600
# = 0.1111 µR = 0.001111 µSv, and the mean over the 30 s covered 13.333 µR/h; the averages at the end reach back to the gap only; pulses 80 + 20 over a counter reset, so the mean is ±10 %. Columns in another
# order, with one the program does not know.
cat > "$dir/hand.csv" <<'CSV'
total_pulses,note,time,dose_rate_uR_h
100,a,2026-12-16T00:00:00+01:00,10
150,b,2026-12-16T00:00:10+01:00,10
180,c,2026-12-16T00:00:20+01:00,10
5,d,2026-12-16T00:01:40+01:00,20
25,e,2026-12-16T00:01:50+01:00,20
CSV
check "by hand" '5 10.0 13.333 20.0 0.001111 80.0 100.0 10.0 20.0 20.0 20.0' \
  "$("$cli" stats "$dir/hand.csv" --json | python3 -c 'import json,sys; s=json.load(sys.stdin); d=s["dose_rate_uR_h"]; m=s["moving_average_uR_h"]; print(s["readings"], d["min"], d["mean"], d["max"], "%.4g" % s["dose_uSv"], s["uncovered_seconds"], s["pulses"], s["mean_uncertainty_percent"], m["1min"], m["10min"], m["1h"])')"
check "text" "dose:             0.0011 µSv (0.11 µR); uncovered by readings 80 s" "$("$cli" stats "$dir/hand.csv" | grep '^dose:')"
check "a span" "2 20.0" "$("$cli" stats "$dir/hand.csv" --from 2026-12-16T00:01:00+01:00 --json | python3 -c 'import json,sys; s=json.load(sys.stdin); print(s["readings"], s["dose_rate_uR_h"]["mean"])')"
check "a span in UTC" "3" "$("$cli" stats "$dir/hand.csv" --to 2026-12-15T23:00:20Z --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["readings"])')"

# A week of one-second readings with a wandering rate, a two-hour outage and a counter reset,
# against the same figures computed independently.
python3 - "$dir/week.csv" "$header" <<'PY'
import datetime, sys
path, header = sys.argv[1:3]
zone = datetime.timezone(datetime.timedelta(hours=1))
start = datetime.datetime(2026, 12, 7, 0, 0, 0, tzinfo=zone)
counter = 5_000_000
with open(path, "w") as f:
    f.write(header + "\n")
    for i in range(7 * 86400):
        if 200_000 <= i < 207_200:
            continue  # the meter away for two hours
        if i == 400_000:
            counter = 0  # the meter was reset
        counter += (i * 7) % 3
        t = start + datetime.timedelta(seconds=i)
        rate = 15 + (i * 7919) % 130 / 10
        f.write(f"{t.isoformat()},{rate:g},32,,,,,{counter}" + "," * 11 + "\n")
PY
python3 - "$dir/week.csv" > "$dir/expected.json" <<'PY'
import datetime, json, sys
rows = []
for line in open(sys.argv[1]).read().splitlines()[1:]:
    cells = line.split(",")
    t = datetime.datetime.fromisoformat(cells[0])
    rows.append((t.timestamp(), float(cells[1]), float(cells[7]), t))
# A gap: an interval more than three times the upper median of the eight on each side.
intervals = [b[0] - a[0] for a, b in zip(rows, rows[1:])]
def is_gap(i):
    around = sorted(intervals[max(0, i - 8):i] + intervals[i + 1:i + 9])
    return bool(around) and intervals[i] > 3 * around[len(around) // 2]
gap_before = [False] + [is_gap(i) for i in range(len(intervals))]  # of the interval ending at each row
dose = uncovered = 0.0
per_day = {}  # dose and seconds covered
for i, (a, b) in enumerate(zip(rows, rows[1:])):
    dt = b[0] - a[0]
    part = 0 if gap_before[i + 1] else (a[1] + b[1]) / 2 * dt / 3600
    dose += part
    uncovered += dt if gap_before[i + 1] else 0
    day = per_day.setdefault(a[3].date(), [0.0, 0.0])
    day[0] += part
    day[1] += 0 if gap_before[i + 1] else dt
covered = rows[-1][0] - rows[0][0] - uncovered
pulses = sum(b[2] - a[2] for a, b in zip(rows, rows[1:]) if b[2] >= a[2])
def average(window):
    last, picked = rows[-1][0], []
    for i in range(len(rows) - 1, -1, -1):
        if rows[i][0] <= last - window or (picked and gap_before[i + 1]):
            break
        picked.append(rows[i])
    return sum(r[1] for r in picked) / len(picked)
days = {}
for r in rows:
    days.setdefault(r[3].date(), []).append(r[1])
print(json.dumps({
    "readings": len(rows), "min": min(r[1] for r in rows), "mean": dose * 3600 / covered,
    "max": max(r[1] for r in rows), "dose_uSv": dose / 100, "uncovered": uncovered, "pulses": pulses,
    "uncertainty": 100 / pulses ** 0.5, "ma": [average(60), average(600), average(3600)],
    "days": [[str(d), len(v), min(v), per_day[d][0] * 3600 / per_day[d][1] if d in per_day and per_day[d][1] else sum(v) / len(v),
              max(v), per_day.get(d, [0])[0] / 100] for d, v in sorted(days.items())],
}))
PY
"$cli" stats "$dir/week.csv" --every day --json > "$dir/got.json"
check "the week exits 0" 0 $?
python3 - "$dir/expected.json" "$dir/got.json" <<'PY'
import json, math, sys
e, g = (json.load(open(p)) for p in sys.argv[1:3])
close = lambda a, b: math.isclose(a, b, rel_tol=1e-6, abs_tol=1e-6)
pairs = [("readings", e["readings"], g["readings"]), ("min", e["min"], g["dose_rate_uR_h"]["min"]),
         ("mean", e["mean"], g["dose_rate_uR_h"]["mean"]), ("max", e["max"], g["dose_rate_uR_h"]["max"]),
         ("dose", e["dose_uSv"], g["dose_uSv"]), ("uncovered", e["uncovered"], g["uncovered_seconds"]),
         ("pulses", e["pulses"], g["pulses"]), ("uncertainty", e["uncertainty"], g["mean_uncertainty_percent"]),
         ("1min", e["ma"][0], g["moving_average_uR_h"]["1min"]), ("10min", e["ma"][1], g["moving_average_uR_h"]["10min"]),
         ("1h", e["ma"][2], g["moving_average_uR_h"]["1h"]), ("days", len(e["days"]), len(g["periods"]))]
for day, period in zip(e["days"], g["periods"]):
    pairs += [(day[0] + " " + k, a, period[k]) for k, a in zip(["readings", "min", "mean", "max", "dose_uSv"], day[1:])]
    pairs.append((day[0] + " start", day[0], period["start"][:10]))
# The JSON gives means, averages and the uncertainty to three decimals.
bad = [(n, a, b) for n, a, b in pairs if not (a == b if isinstance(a, str) else close(a, b) or abs(a - b) < 6e-4)]
print("ok   the week agrees with an independent computation" if not bad else f"FAIL the week differs: {bad}")
sys.exit(1 if bad else 0)
PY
[ $? -eq 0 ] || fail=1

"$cli" stats "$dir/hand.csv" --from yesterday > /dev/null 2>&1; check "a bad time" 2 $?
"$cli" stats "$dir/hand.csv" --every week > /dev/null 2>&1; check "a bad period" 2 $?
printf 'not,a,recording\n' > "$dir/foreign.csv"
err=$("$cli" stats "$dir/foreign.csv" 2>&1); check "not a recording" 1 $?
grep -q "is no recording of readings" <<<"$err" && echo "ok   told why" || { echo "FAIL: $err"; fail=1; }
# A recording just begun, empty or its header alone, has no readings yet, for both verbs.
: > "$dir/empty.csv"
head -1 "$dir/hand.csv" > "$dir/begun.csv"
for file in empty begun; do
  for verb in stats rises; do
    err=$("$cli" $verb "$dir/$file.csv" 2>&1 > /dev/null); rc=$?
    check "$verb on the $file file" "1 kestrion-cli: $dir/$file.csv has no readings yet" "$rc $err"
  done
done
"$cli" stats "$dir/hand.csv" --from 2030-01-01 > /dev/null 2>&1; check "an empty span" 1 $?
# A clock set an hour back after a reboot, then right again: a span counts the readings timed
# in it, wherever they stand in the file. Also: times with Z, fractions of a second, and a
# dose rate that is no reading.
python3 - "$dir/stale.csv" "$header" <<'PY'
import datetime, sys
zone = datetime.timezone(datetime.timedelta(hours=1))
with open(sys.argv[1], "w") as f:
    f.write(sys.argv[2] + "\n")
    def row(t, rate=10):
        f.write(f"{t.isoformat()},{rate},32" + "," * 16 + "\n")
    start = datetime.datetime(2026, 12, 16, 10, 0, tzinfo=zone)
    for i in range(60): row(start + datetime.timedelta(minutes=i))          # 10:00 to 10:59
    for i in range(30): row(start + datetime.timedelta(minutes=i - 30))     # stale: 09:30 to 09:59
    for i in range(60): row(start + datetime.timedelta(minutes=60 + i))     # 11:00 to 11:59
    f.write("2026-12-16T11:00:00.5Z,10,32" + "," * 16 + "\n")               # 12:00:00 local
    f.write("2026-12-16T11:01:00+01:00,-5,32" + "," * 16 + "\n")
    f.write("2026-12-16T11:02:00+01:00,3.4e38,32" + "," * 16 + "\n")
PY
for case in "2026-12-16T09:00:00+01:00|2026-12-16T09:59:00+01:00|30" "2026-12-16T10:30:00+01:00|2026-12-16T11:29:00+01:00|60" \
            "2026-12-16T11:59:00+01:00|2026-12-16T11:00:00Z|2"; do
  IFS='|' read -r from to want <<<"$case"
  check "readings from $from to $to" "$want" \
    "$("$cli" stats "$dir/stale.csv" --from "$from" --to "$to" --json 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)["readings"])')"
done
check "the dose rates that are none are missing values, and told" \
  "kestrion-cli: $dir/stale.csv: 2 cells that are no value of their column, taken as missing" \
  "$("$cli" stats "$dir/stale.csv" 2>&1 >/dev/null)"
"$cli" stats "$dir/stale.csv" --from 2026-02-30 > /dev/null 2>&1; check "no 30 February" 2 $?

# What never ends or cannot be held is refused at once, saying why (a 1 TB sparse file aborted).
cp "$dir/hand.csv" "$dir/sparse.csv"; truncate -s 1T "$dir/sparse.csv"
for case in "/dev/zero|is no regular file" "$dir/sparse.csv|is larger than 16 GiB"; do
  err=$(timeout 10 "$cli" stats "${case%%|*}" 2>&1); rc=$?
  check "stats ${case%%|*} exit" 1 $rc
  grep -qF "${case#*|}" <<<"$err" && echo "ok   stats ${case%%|*}: told why" || { echo "FAIL stats ${case%%|*}: $err"; fail=1; }
done
# measure: an hour of background at exactly 20 a minute, then an hour with the sample at 25
# (or at 21.3, just under the decision threshold); the figures as computed by hand: net 5,
# u 0.866, r* 1.343, r# 2.7311 a minute, 14 µR/h at 20.65 a minute over both hours.
measured() {  # sample pulses a minute × 10
  python3 - "$1" <<'PY'
import datetime, sys
z = datetime.timezone(datetime.timedelta(hours=1))
t = datetime.datetime(2026, 12, 16, 9, 0, tzinfo=z)
counter, gross = 1000, int(sys.argv[1])
print("time,total_pulses,dose_rate_uR_h")
for m in range(121):
    print(f"{(t + datetime.timedelta(minutes=m)).isoformat()},{counter},14")
    counter += 20 if m < 60 else gross // 10 + (1 if (m - 60) * (gross % 10) // 10 != (m - 59) * (gross % 10) // 10 else 0)
PY
}
measured 250 > "$dir/sample.csv"
json=$("$cli" measure "$dir/sample.csv" --background 09:00/10:00 --sample 10:00/11:00 --json)
check "measure: the figures by hand" "1200 1500 20.0 25.0 5.0 0.866 1.343 2.7311 True" "$(python3 -c '
import json, sys
m = json.load(sys.stdin)
print(int(m["background"]["pulses"]), int(m["sample"]["pulses"]), m["background"]["rate_per_minute"], m["sample"]["rate_per_minute"],
      m["net_per_minute"], round(m["uncertainty_per_minute"], 3), round(m["decision_threshold_per_minute"], 3),
      m["detection_limit_per_minute"], m["detected"])' <<<"$json")"
check "measure: detected, in plain words" \
  "verdict: detected: the sample counts 5 ± 1.73 a minute above the background, 1.25 times it" \
  "$("$cli" measure "$dir/sample.csv" --background 09:00/10:00 --sample 10:00/11:00 | grep '^verdict')"
measured 213 > "$dir/faint.csv"
check "measure: just under the threshold" \
  "verdict: not detected: less than 2.73 a minute, 1.85 µR/h above the background could not be seen in this time" \
  "$("$cli" measure "$dir/faint.csv" --background 09:00/10:00 --sample 10:00/11:00 | grep '^verdict')"
check "measure: how long to count" \
  "to see 20 % above this background: count the sample 19 min 11 s after this background, or count background and sample 28 min 24 s each" \
  "$("$cli" measure "$dir/sample.csv" --background 09:00/10:00 --sample 10:00/11:00 --detect 20% | tail -1)"
while IFS='|' read -r args code said; do
  # shellcheck disable=SC2086
  err=$("$cli" measure "$dir/sample.csv" $args 2>&1 > /dev/null); rc=$?
  check "measure $args" "$code ${said//DIR/$dir}" "$rc $(head -1 <<<"$err")"
done <<'CASES'
--background 09:00 --sample 10:00/11:00|2|kestrion-cli: measure: --background takes FROM/TO, each a time like 2026-12-16T09:30:00+01:00, 2026-12-16T09:30 (local) or 09:30 (on the recording's last day), not "09:00"
--background 10:00/09:00 --sample 10:00/11:00|2|kestrion-cli: measure: --background takes FROM/TO, each a time like 2026-12-16T09:30:00+01:00, 2026-12-16T09:30 (local) or 09:30 (on the recording's last day), not "10:00/09:00"
--background 07:00/08:00 --sample 10:00/11:00|1|kestrion-cli: DIR/sample.csv: no counts in the span of --background (07:00/08:00): no two readings with the total-pulse counter there
--background 09:00/10:00 --sample 10:00/11:00 --alpha 0|2|kestrion-cli: --alpha: --alpha takes a percentage above 0% and to 50%, e.g. 5%
--background 09:00/10:00 --sample 10:00/11:00 --detect lots|2|kestrion-cli: --detect: --detect takes a percentage, e.g. 20%
CASES
exit $fail
