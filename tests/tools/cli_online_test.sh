#!/usr/bin/env bash
# kestrion-cli against kestrion-sim on a private device folder.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
start_sim() {  # link name, options...
  local link="$1"; shift
  "$sim" --link "$dir/$link" "$@" > "$dir/$link.out" &
  pids+=($!)
  for _ in $(seq 50); do [ -L "$dir/$link" ] && return; sleep 0.05; done
  echo "simulator did not start"; exit 1
}

# A link into a folder that is not there: the path, the folder and how to make it.
err=$("$sim" --link "$dir/nowhere/ttyUSB0" 2>&1 > /dev/null); rc=$?
check "sim --link into no folder" \
  "1 kestrion-sim: --link $dir/nowhere/ttyUSB0: No such file or directory (no folder $dir/nowhere; mkdir -p $dir/nowhere)" \
  "$rc $err"

start_sim ttyUSB0 --record "$dir/record"
start_sim ttyUSB1 --reply-bytes 120
start_sim ttyUSB2 --extra 40
start_sim ttyUSB3 --silent --record "$dir/ttyUSB3.rec"

check "ports" "Port 100	$dir/ttyUSB0
Port 101	$dir/ttyUSB1
Port 102	$dir/ttyUSB2
Port 103	$dir/ttyUSB3" "$("$cli" ports)"

# The doctor asks each port that opens: a meter answers on one, nothing on a silent one.
out=$("$cli" doctor); rc=$?
check "doctor with a meter: exit" 0 $rc
check "doctor: the meter, its clock and battery" 1 \
  "$(grep -Ec "^- Port 100  $dir/ttyUSB0: a meter answers; its clock (agrees with|is [01] s (ahead of|behind)) the PC's; battery 4.10 V$" <<<"$out")"
check "doctor: a port where nothing answers" 1 \
  "$(grep -c "^- Port 103  $dir/ttyUSB3: opens, but no meter answers: no answer from the meter; is it switched on?$" <<<"$out")"
check "doctor: a reply cut short is no answer" 1 "$(grep -c "^- Port 101  $dir/ttyUSB1: opens, but no meter answers: " <<<"$out")"
check "doctor: its verdict" "Verdict: a meter answers on 2 port(s); pick it in the port list." "$(tail -1 <<<"$out")"
# Given one port or device, the doctor asks that one alone.
while IFS='|' read -r name args rc_want line_want; do
  out=$("$cli" doctor $args); rc=$?
  check "doctor $name" "$rc_want 1 1" "$rc $(grep -c "^- .*$dir" <<<"$out") $(grep -c "$line_want" <<<"$out")"
done <<EOF2
--port of the meter|--port 100|0|^- Port 100  $dir/ttyUSB0: a meter answers;
--device of the silent one|--device $dir/ttyUSB3|1|^- $dir/ttyUSB3: opens, but no meter answers:
--device that is not there|--device $dir/ttyUSB9|1|^- $dir/ttyUSB9: does not open
EOF2
"$cli" doctor --port 100 --device "$dir/ttyUSB0" > /dev/null 2>&1; check "doctor: --port and --device refused together" 2 $?
mkdir "$dir/quiet"
"$sim" --link "$dir/quiet/ttyUSB0" --silent > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/quiet/ttyUSB0" ] && break; sleep 0.05; done
out=$(KESTRION_DEV_DIR="$dir/quiet" "$cli" doctor); rc=$?
check "doctor with a silent meter" "1 Verdict: 1 port(s) open, but no meter answers; see the findings above." "$rc $(tail -1 <<<"$out")"

out=$("$cli" status --port 100); rc=$?
check "status exit" 0 $rc
"$cli" status --port 100 > /dev/null; check "second status in a row" 0 $?
check "status threshold" "Alarm threshold: 45 µR/h" "$(grep '^Alarm threshold' <<<"$out")"
check "status lines" 46 "$(wc -l <<<"$out")"
check "status mode" "Mode: daily" "$(grep '^Mode' <<<"$out")"
# Cyrillic in UTF-8 starts with the byte D0 or D1.
check "status is English" 0 "$(LC_ALL=C grep -c $'[\xd0\xd1]' <<<"$out")"

json=$("$cli" status --port 100 --json)
check "json" "233 57 45 µR/h" "$(python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(d["reply_bytes"], len(d["fields"]), d["alarm_threshold"])' "$json")"

frame=$("$cli" frame t 231500311226)
"$cli" send --port 100 "$frame" > /dev/null 2>&1; check "send exit" 0 $?
out=$("$cli" status --device "$dir/ttyUSB0")
check "clock set" "Date: 31.12.26" "$(grep '^Date:' <<<"$out")"
case "$(grep '^Time:' <<<"$out")" in "Time: 23:15:0"*) echo "ok   clock time";; *) echo "FAIL clock time"; fail=1;; esac
check "recorded" "$frame" "$(grep -c "^$frame\$" "$dir/record" | sed "s/^1\$/$frame/")"

"$cli" status --port 101 > "$dir/short.out" 2> "$dir/short.err"; rc=$?
check "short reply exit" 1 $rc
check "short reply warning" "kestrion-cli: could not connect to the meter; check the settings, the connection and the equipment" \
  "$(head -1 "$dir/short.err")"
check "short reply decoded" "Alarm threshold: 45 µR/h" "$(grep '^Alarm threshold' "$dir/short.out")"
check "short reply keeps later fields" "Card size: n/a" "$(grep '^Card size' "$dir/short.out")"

"$cli" status --port 102 > /dev/null; check "long reply passes" 0 $?

start=$(date +%s%N)
"$cli" status --port 103 > /dev/null 2>&1; rc=$?
took=$(( ($(date +%s%N) - start) / 1000000 ))
check "silent exit" 1 $rc
[ "$took" -ge 3000 ] && [ "$took" -lt 6000 ] && echo "ok   silent took ${took} ms" || { echo "FAIL silent took ${took} ms"; fail=1; }

check "ports --all" "100	$dir/ttyUSB0	ok" "$("$cli" ports --all | head -1)"
err=$("$cli" status --port 7 2>&1 >/dev/null); rc=$?
check "missing port exit" 1 $rc
check "missing port cause" "kestrion-cli: $dir/ttyS6: no such device: nothing answers at $dir/ttyS6; is the meter plugged in?" \
  "$(tail -1 <<<"$err")"
# Where nothing answers, the cause alone: no page of "n/a" before it.
out=$("$cli" status --port 103 2>&1)
check "silent: only the warning and the cause" "0 kestrion-cli: $dir/ttyUSB3: no answer from the meter; is it switched on?" \
  "$(grep -c ': n/a' <<<"$out") $(tail -1 <<<"$out")"
err=$("$cli" send --port 103 g 2>&1 >/dev/null); rc=$?
check "send without answer" "0 kestrion-cli: $dir/ttyUSB3: no answer from the meter" "$rc $err"
"$cli" status --port 0 > /dev/null 2>&1; check "port 0 is an argument error" 2 $?
long=$(head -c 300 /dev/zero | tr '\0' x)
"$cli" send --port 103 "$long" > /dev/null 2>&1; check "300-byte send refused" 2 $?
check "300-byte send sent nothing" "" "$(grep -c x "$dir/ttyUSB3.rec" 2>/dev/null | grep -v '^0$')"
# Refused before any port is touched: a port that is not there would give exit 1.
"$cli" send --port 7 "$long" > /dev/null 2>&1; check "300-byte send refused at once" 2 $?
"$cli" send --port 7 g > /dev/null 2>&1; check "send missing port exit" 1 $?
"$cli" status > /dev/null 2>&1; check "no port argument exit" 2 $?
"$cli" status --port 1 --device x > /dev/null 2>&1; check "both port and device exit" 2 $?

# The meter goes away once it has the text, while the send waits for its answer: a failure
# with the cause, never success. A silent meter, so no answer can beat the hang-up.
start_sim ttyUSB4 --silent --record "$dir/ttyUSB4.rec"
( "$cli" send --port 104 g > /dev/null 2> "$dir/vanish.err"; echo $? > "$dir/vanish.rc" ) &
sender=$!
for _ in $(seq 100); do [ -s "$dir/ttyUSB4.rec" ] && break; sleep 0.05; done
kill "${pids[-1]}"
wait $sender
check "meter gone during send" "1 went away" "$(cat "$dir/vanish.rc") $(grep -o 'went away' "$dir/vanish.err")"

# A port held by another client does not open, and the message names that client.
python3 -c 'import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY); fcntl.flock(fd, fcntl.LOCK_EX); print(flush=True); time.sleep(60)' \
  "$dir/ttyUSB0" > "$dir/holder.out" &
holder=$!
for _ in $(seq 50); do [ -s "$dir/holder.out" ] && break; sleep 0.05; done
err=$("$cli" send --port 100 g 2>&1 >/dev/null); rc=$?
check "held port exit" 1 $rc
check "held port names its holder" "kestrion-cli: $dir/ttyUSB0: in use by python3 (process $holder); close that program first" "$err"
kill $holder; wait $holder 2>/dev/null

# The simulator ends cleanly on SIGTERM and SIGINT and takes its link with it.
for sig in TERM INT; do
  start_sim "ttyACM$sig"
  kill -s "$sig" "${pids[-1]}"
  wait "${pids[-1]}"; rc=$?
  check "sim exits on $sig" "0 gone" "$rc $([ -e "$dir/ttyACM$sig" ] && echo left || echo gone)"
done

# A sample measured live: 18 pulses a minute for the background, then 120 with the sample;
# the second run is stopped by Ctrl+C while it counts the sample, and gives what it counted.
start_sim ttyUSB7 --step 17 120
"$cli" measure --port 107 --background 0.25 --sample 0.25 --no-wait --json > "$dir/measure.json" 2> "$dir/measure.err"
check "measure live: exit" 0 $?
check "measure live: the step detected, in full" "True True True" "$(python3 -c '
import json, sys
m = json.load(open(sys.argv[1]))
print(m["detected"], m["complete"], m["sample"]["rate_per_minute"] > 2 * m["background"]["rate_per_minute"])' "$dir/measure.json")"
check "measure live: each phase told" 2 "$(grep -c '^Counting the ' "$dir/measure.err")"
start_sim ttyUSB8 --step 10 120
"$cli" measure --port 108 --background 0.15 --sample 5 --no-wait --json > "$dir/stopped.json" 2> "$dir/stopped.err" &
measuring=$!
for _ in $(seq 100); do grep -q 'Counting the sample' "$dir/stopped.err" && break; sleep 0.2; done
sleep 5
kill -INT "$measuring"; wait "$measuring"; rc=$?
check "measure live stopped: exit, what was counted, marked" "0 False True" \
  "$rc $(python3 -c 'import json,sys; m=json.load(open(sys.argv[1])); print(m["complete"], m["sample"]["seconds"] > 0)' "$dir/stopped.json")"
check "measure live stopped: told" 1 "$(grep -c 'stopped early' "$dir/stopped.err")"
"$cli" measure --port 108 --background 0.1 --detect 50% --json > "$dir/plan.json"
check "measure planning alone" "True" "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["to_detect"]["each_seconds"] > 0)' "$dir/plan.json")"

exit $fail
