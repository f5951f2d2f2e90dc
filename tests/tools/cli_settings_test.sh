#!/usr/bin/env bash
# Reading and changing the meter's settings, alarm clock and clock from the command line,
# against kestrion-sim: what is not given stays as the meter has it.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
"$sim" --link "$dir/ttyUSB0" --record "$dir/record" > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done
sent() { grep -c '^[sat]' "$dir/record"; }

# Tune the meter away from the defaults first, with a frame of our own.
"$cli" send --port 100 "$("$cli" frame s 050003004011006002003090006071202430003150395041500131)" > /dev/null 2>&1
before=$("$cli" settings --port 100)
check "settings lines" 20 "$(wc -l <<<"$before")"
check "settings threshold, with its unit" "alarm-threshold	50 µR/h" "$(head -1 <<<"$before")"
check "settings words" "particle-sound	off alarm-signal	sound button-signal	both charge-current	500 mA" \
  "$(tail -4 <<<"$before" | tr '\n' ' ' | sed 's/ $//')"

out=$("$cli" settings set alarm-threshold=60 --port 100); rc=$?
check "set one exit" 0 $rc
check "set one says the change" "alarm-threshold: 50 -> 60" "$out"
after=$("$cli" settings --port 100)
check "set one changes only it" "$(sed 's/^alarm-threshold\t50 /alarm-threshold\t60 /' <<<"$before")" "$after"
check "json" "60 500 off None" "$("$cli" settings --port 100 --json | python3 -c '
import json, sys; d = json.load(sys.stdin); print(d["alarm-threshold"], d["charge-current"], d["particle-sound"], d.get("nope"))')"

count=$(sent)
err=$("$cli" settings set --port 100 alarm-threshold=201 2>&1 >/dev/null); rc=$?
check "out of range" "2 kestrion-cli: settings set: alarm-threshold: takes 1..200 µR/h, not 201" "$rc $err"
err=$("$cli" settings set --port 100 alarm-treshold=60 2>&1 >/dev/null); rc=$?
check "a misspelt key: what was meant, and every key" \
  "2 kestrion-cli: settings set: alarm-treshold=60 has no known key; did you mean alarm-threshold? 20   charge-current        100|500 mA" \
  "$rc $(head -1 <<<"$err") $(grep -c '^  [a-z-]* *[0-9a-z|.]' <<<"$err") $(tail -1 <<<"$err")"
"$cli" settings set --help | grep -q "^  shutdown-voltage      2800..3100 mV$"; check "settings set --help lists the keys" 0 $?
err=$("$cli" settings set --port 100 alarm-signal=loud 2>&1 >/dev/null); rc=$?
check "unknown word" "2 kestrion-cli: settings set: alarm-signal: takes sound|vibro|both, not loud" "$rc $err"
out=$("$cli" settings set --port 100 alarm-threshold=0x3C); rc=$?
check "nothing to change" "0 nothing to change" "$rc $out"
out=$("$cli" settings set --port 100 --dry-run flashlight=99 | tail -1)
check "dry run prints the frame" "s060003004011006002003090006071302430003150395041500131" "${out%????}"
check "nothing was sent" "$count" "$(sent)"
"$cli" settings set --port 100 '$2D' > /dev/null 2>&1; check "not KEY=VALUE" 2 $?

check "alarm" "time	07:30 mode	daily signal	vibro state	on" "$("$cli" alarm --port 100 | tr '\n' ' ' | sed 's/ $//')"
"$cli" alarm set 06:45 --mode once --port 100 > /dev/null; check "alarm set exit" 0 $?
check "alarm set keeps signal and state" "time	06:45 mode	once signal	vibro state	on" \
  "$("$cli" alarm --port 100 | tr '\n' ' ' | sed 's/ $//')"
"$cli" alarm set --off --signal both --port 100 > /dev/null; check "alarm off" "off both" \
  "$("$cli" alarm --port 100 --json | python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["state"], d["signal"])')"
"$cli" alarm set 24:00 --port 100 > /dev/null 2>&1; check "alarm bad time" 2 $?

"$cli" clock set "2031-06-15 12:00:00" --port 100 > /dev/null; check "clock set exit" 0 $?
check "clock set reads back" "2031-06-15 12:00" "$("$cli" clock --port 100 | head -1 | cut -f2 | cut -c1-16)"
for bad in "1999-12-31 23:59:59" "2100-01-01 00:00:00" "2030-02-30 10:00:00" "tomorrow" "2099-12-31 23:59:55"; do
  "$cli" clock set "$bad" --port 100 > /dev/null 2>&1; check "clock set refuses $bad" 2 $?
done
out=$("$cli" clock sync --port 100); check "clock sync exit" 0 $?
# As the other writing verbs tell a change: the clock before, the clock read back after.
check "clock sync prints the change" 1 \
  "$(grep -cE "^clock: 2031-06-15 12:00:[0-9]{2} -> $(date +%Y)-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$" <<<"$out")"
diff=$("$cli" clock --port 100 --json | python3 -c 'import json,sys; print(abs(json.load(sys.stdin)["difference_s"]) <= 2)')
check "clock sync within 2 s" True "$diff"
exit $fail
