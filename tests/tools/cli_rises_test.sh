#!/usr/bin/env bash
# kestrion-cli rises: three days of Poisson counts with a doubling for 200 minutes, the same
# without it, and what is refused.
set -u
cli="$1"
. "$(dirname "$0")/check.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One-minute readings at 20 pulses a minute; with --step, 40 from 2026-12-02T09:20 to 12:40.
days() {
  python3 - "$@" <<'PY'
import datetime, math, random, sys
random.seed(3)
def poisson(mean):
    limit, k, p = math.exp(-mean), 0, 1.0
    while True:
        p *= random.random()
        if p <= limit:
            return k
        k += 1
step = "--step" in sys.argv
zone = datetime.timezone(datetime.timedelta(hours=1))
start = datetime.datetime(2026, 12, 1, tzinfo=zone)
counter = 1000
print("time,total_pulses,dose_rate_uR_h,pressure")
for m in range(3 * 1440):
    rate = 40 if step and 2000 <= m < 2200 else 20
    counter += poisson(rate)
    pressure = 745 - 4 * min(max(m - 1820, 0), 180) / 180  # 4 down over the 3 h before the step
    print(f"{(start + datetime.timedelta(minutes=m)).isoformat()},{counter},{rate * 0.7:.1f},{pressure:.2f}")
PY
}
days --step > "$dir/step.csv"
days > "$dir/steady.csv"

summary=$(python3 -c '
import json, sys
from datetime import datetime
rises = json.load(sys.stdin)
step, back = datetime.fromisoformat("2026-12-02T09:20:00+01:00"), datetime.fromisoformat("2026-12-02T12:40:00+01:00")
minutes = lambda a, b: abs((datetime.fromisoformat(a) - b).total_seconds()) / 60
for r in rises:
    print(minutes(r["began"], step) <= 3, minutes(r["told"], step) <= 15, minutes(r["ended"], back) <= 5,
          round(r["level_pulses_per_minute"] / r["baseline_pulses_per_minute"]))
' < <("$cli" rises "$dir/step.csv" --json))
check "a doubling, where it began and ended" "True True True 2" "$summary"
check "the pressure before it and during it" "-4 0" \
  "$("$cli" rises "$dir/step.csv" --json | python3 -c 'import json,sys; r=json.load(sys.stdin)[0]; print(round(r["pressure_change_before"]), round(r["pressure_change_during"]))')"
check "and in words" "pressure -4 mmHg in the 3 h before, +0 mmHg during" \
  "$("$cli" rises "$dir/step.csv" | head -1 | grep -o 'pressure [^;]*')"
check "text" "1 rise in 4320 readings" "$("$cli" rises "$dir/step.csv" | tail -1 | cut -d';' -f1)"
check "a steady background" "0 rises in 4320 readings" "$("$cli" rises "$dir/steady.csv" | tail -1 | cut -d';' -f1)"
check "no counter" "0 rises in 1 readings; baseline not learned (an hour of counts needed)" \
  "$(printf 'time,dose_rate_uR_h\n2026-12-01T00:00:00Z,12\n' > "$dir/none.csv"; "$cli" rises "$dir/none.csv")"
# The meter switched off for 8 h with its counter kept, rows missing meanwhile: a gap, and no
# rise after it; a doubling under way when it goes ends there, its end unknown.
awk -F, 'NR == 1 || NR < 2001 || NR > 2481' "$dir/steady.csv" > "$dir/off.csv"
check "a meter off for 8 h: no rise" "0 rises in 3839 readings" "$("$cli" rises "$dir/off.csv" | tail -1 | cut -d';' -f1)"
awk -F, 'NR == 1 || NR < 2101 || NR > 2581' "$dir/step.csv" > "$dir/step-off.csv"
check "a rise as the meter goes" "meter_away"   "$("$cli" rises "$dir/step-off.csv" --json | python3 -c 'import json,sys; print(*[r["ended_by"] for r in json.load(sys.stdin)])')"
check "told in words" "the meter was away" "$("$cli" rises "$dir/step-off.csv" | head -1 | grep -o 'the meter was away')"
# A counter read wrong in single rows (as 0, negative, not whole): stats and rises both pass
# over them, counting the pulses from the row before to the row after.
awk -F, 'BEGIN { OFS = "," } NR == 1500 { $2 = 0 } NR == 2500 { $2 = -5 } NR == 3500 { $2 = 1234567.5 } { print }' \
  "$dir/steady.csv" > "$dir/glitches.csv"
counted=$(awk -F, 'NR == 2 { first = $2 } END { print $2 - first }' "$dir/steady.csv")
check "glitches: no rise" "0 rises in 4320 readings" "$("$cli" rises "$dir/glitches.csv" | tail -1 | cut -d';' -f1)"
check "glitches: the pulses counted" "$counted" \
  "$("$cli" stats "$dir/glitches.csv" --json | python3 -c 'import json,sys; print(round(json.load(sys.stdin)["pulses"]))')"
"$cli" rises "$dir/step.csv" --rise 0% > /dev/null 2>&1
check "--rise 0% refused" "2" "$?"
"$cli" rises "$dir/step.csv" --false-per-year 0 > /dev/null 2>&1
check "--false-per-year 0 refused" "2" "$?"
exit "$fail"
