#!/usr/bin/env bash
# kestrion-cli monitor against kestrion-sim: CSV that appends, an outage outlived, and a
# real Prometheus server scraping the metrics endpoint.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
start_sim() {
  "$sim" --link "$dir/ttyUSB0" --background 27 > /dev/null &
  sim_pid=$!
  pids+=($sim_pid)
  for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && return; sleep 0.05; done
}
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
get() { python3 - "$1" <<'PY'
import sys, urllib.request, urllib.error
try:
    r = urllib.request.urlopen(sys.argv[1], timeout=5); print(r.status); print(r.read().decode())
except urllib.error.HTTPError as e:
    print(e.code)
except Exception as e:
    print("error", e)
PY
}
start_sim

# Five readings, then five more appended under the same header.
"$cli" monitor --port 100 --interval 1 --count 5 --csv "$dir/f.csv" > "$dir/out" 2>&1; rc=$?
check "monitor exit" 0 $rc
check "rows" "6 27 27 27 27 27" "$(wc -l < "$dir/f.csv") $(tail -n +2 "$dir/f.csv" | cut -d, -f2 | tr '\n' ' ' | sed 's/ $//')"
# Off a terminal, the start line says where the readings go; the summary comes only at the end.
check "a start line, and the summary on a pipe only at the end" \
  "kestrion-cli: monitoring $dir/ttyUSB0 every 1 s for 5 readings; rows to $dir/f.csv
last 27 µR/h, min 27, mean 27, max 27; 5 taken, 0 missed" "$(cat "$dir/out")"
"$cli" monitor --port 100 --interval 1 --count 5 --csv "$dir/f.csv" > /dev/null 2>&1
check "appended without a second header" "11 1" "$(wc -l < "$dir/f.csv") $(grep -c '^time,' "$dir/f.csv")"
check "times with offset" 10 "$(grep -cE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2},' "$dir/f.csv")"
"$cli" monitor --port 100 --interval 0 > /dev/null 2>&1; check "interval under 1 s" 2 $?
"$cli" monitor --port 100 --listen nowhere > /dev/null 2>&1; check "listen without a port" 2 $?
"$cli" monitor --port 100 --count 1 --csv /nonexistent/f.csv > /dev/null 2>&1; check "unwritable csv" 1 $?
# A second station on the file another records: it says who has it and writes nothing.
"$cli" monitor --port 100 --interval 1 --csv "$dir/taken.csv" > /dev/null 2>&1 &
first=$!; pids+=($first)
for _ in $(seq 50); do [ -s "$dir/taken.csv" ] && break; sleep 0.1; done
err=$("$cli" monitor --port 100 --count 2 --interval 1 --csv "$dir/taken.csv" 2>&1 > /dev/null); rc=$?
check "a file recorded by another station" 1 "$rc"
check "names the other" 1 "$(grep -c "taken.csv: recorded by another Kestrion (process $first) already" <<<"$err")"
kill "$first"; wait "$first" 2>/dev/null
check "and wrote no row twice" 0 "$(cut -d, -f1 "$dir/taken.csv" | sort | uniq -d | wc -l)"
# Not a regular file: a FIFO nobody reads is refused at once, one with a reader and standard
# output get the header and the rows, and the summary stays out of them.
mkfifo "$dir/fifo"
timeout 10 "$cli" monitor --port 100 --count 1 --csv "$dir/fifo" > /dev/null 2> "$dir/fifo.err"
check "a FIFO without a reader is refused at once" 1 $?
check "and says why" 1 "$(grep -c 'a pipe that nobody reads' "$dir/fifo.err")"
cat "$dir/fifo" > "$dir/fifo.out" &
timeout 20 "$cli" monitor --port 100 --interval 1 --count 2 --csv "$dir/fifo" > /dev/null 2> "$dir/fifo.err"
check "a FIFO with a reader takes the rows" "0 3 1" "$? $(wc -l < "$dir/fifo.out") $(wc -l < "$dir/fifo.err")"
"$cli" monitor --port 100 --interval 1 --count 2 --jsonl /dev/stdout > "$dir/stdout.out" 2> "$dir/stdout.err"
check "--jsonl /dev/stdout: the rows alone" "0 2" "$? $(grep -c '^{"time"' "$dir/stdout.out")"
check "and the summary on standard error" 1 "$(grep -c 'taken, 0 missed' "$dir/stdout.err")"
check "nothing else in the rows" 2 "$(wc -l < "$dir/stdout.out")"

printf 'time,other\n1,2\n' > "$dir/foreign.csv"
err=$("$cli" monitor --port 100 --count 1 --csv "$dir/foreign.csv" 2>&1 > /dev/null); rc=$?
check "a CSV of another program is refused" 1 $rc
check "the refusal names the file and both headers" 1 \
  "$(grep -c "$dir/foreign.csv: not a recording of this program: its header is \"time,other\", ours is \"time,dose" <<<"$err")"
check "nothing is added to it" 2 "$(wc -l < "$dir/foreign.csv")"

# On a terminal, a message clears the live line first and the live line is drawn again after
# it: the two never glue together.
out=$(script -qec "$cli monitor --port 100 --interval 1 --count 3 --notify-above 1 --notify http://127.0.0.1:9/x" /dev/null)
check "on a terminal: the message on a line of its own, the live line again after it" "1 0 1" \
  "$(grep -c $'\033\[Kkestrion-cli: notify: ' <<<"$out") $(grep -c 'missedkestrion-cli' <<<"$out") \
$(grep -c $'the monitor goes on\r$' <<<"$out")"

# The meter gone for a few seconds in the middle: told, counted, outlived.
"$cli" monitor --port 100 --interval 1 --count 14 --csv "$dir/g.csv" > "$dir/g.out" 2> "$dir/g.err" &
mon=$!
sleep 3.5
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null
sleep 4
start_sim
wait "$mon"; rc=$?
rows=$(($(wc -l < "$dir/g.csv") - 1))
missed=$(sed -n 's/.*taken, \([0-9]*\) missed$/\1/p' "$dir/g.out")
check "outage exit" 0 $rc
[ "$rows" -ge 5 ] && [ "$rows" -le 12 ] && [ "$missed" -ge 2 ] && [ $((rows + missed)) -eq 14 ] \
  && echo "ok   outage: $rows rows, $missed missed" || { echo "FAIL outage: $rows rows, $missed missed"; fail=1; }
check "outage told once" 1 "$(grep -c 'no reading: ' "$dir/g.err")"
grep -q "readings are back after $missed missed" "$dir/g.err" && echo "ok   outage end told" \
  || { echo "FAIL outage end told: $(cat "$dir/g.err")"; fail=1; }
check "rows after the outage" 27 "$(tail -1 "$dir/g.csv" | cut -d, -f2)"

# A silent meter takes longer than the interval per attempt: the slots it overran count as
# missed, and a run without a single reading fails.
"$sim" --link "$dir/ttyUSB1" --silent > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/ttyUSB1" ] && break; sleep 0.05; done
"$cli" monitor --port 101 --interval 1 --count 4 > "$dir/silent.out" 2>/dev/null
check "every reading missed: exit" 1 $?
check "every slot counted" "0 taken, 4 missed" "$(sed -n 's/.*; //p' "$dir/silent.out")"
"$cli" monitor --port 100 --count 0 2>&1 | grep -q "not in range 1 to 2147483647"; check "--count 0 says the range" 0 $?
"$cli" monitor --port 100 --rise 0% > /dev/null 2>&1; check "--rise 0% is refused" 2 $?

# A meter whose clock is 100 s ahead: told once, and set from the PC's only when asked, with
# one "t" frame (an exchange as the window's, of about 3 s with no answer); the
# reading after it is within 2 s.
"$sim" --link "$dir/ttyUSB2" --clock-off 100 --record "$dir/clock.sent" > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/ttyUSB2" ] && break; sleep 0.05; done
"$cli" monitor --port 102 --interval 1 --count 2 --jsonl "$dir/unset.jsonl" 2> "$dir/unset.err" > /dev/null
check "the offset is read" True "$(python3 -c 'import json,sys; print(abs(json.loads(open(sys.argv[1]).readline())["clock_offset_s"] - 100) <= 2)' "$dir/unset.jsonl")"
check "a clock off is told" 1 "$(grep -c "its clock is 1[0-9]* s ahead of the PC's" "$dir/unset.err")"
check "and left alone unless asked" 0 "$(grep -vc '^g$' "$dir/clock.sent")"
"$cli" monitor --port 102 --interval 5 --count 2 --set-clock-every 1 --jsonl "$dir/set.jsonl" 2> "$dir/set.err" > /dev/null
check "asked, it is set once" 1 "$(grep -c '^t' "$dir/clock.sent")"
check "and the setting is logged" 1 "$(grep -c "and was set to the PC's" "$dir/set.err")"
check "the last reading's offset" True "$(python3 -c 'import json,sys; print(abs(json.loads(open(sys.argv[1]).readlines()[-1])["clock_offset_s"]) <= 2)' "$dir/set.jsonl")"

# A real Prometheus scraping the endpoint every second.
mport=$(free_port); pport=$(free_port)
"$cli" monitor --port 100 --interval 1 --listen "127.0.0.1:$mport" > /dev/null 2>&1 &
mon=$!; pids+=($mon)
cat > "$dir/prometheus.yml" <<YML
global:
  scrape_interval: 1s
scrape_configs:
  - job_name: kestrion
    static_configs:
      - targets: ["127.0.0.1:$mport"]
YML
prometheus --config.file="$dir/prometheus.yml" --storage.tsdb.path="$dir/tsdb" \
  --web.listen-address="127.0.0.1:$pport" > "$dir/prometheus.log" 2>&1 &
pids+=($!)
sleep 2
metrics=$(get "http://127.0.0.1:$mport/metrics")
check "metrics endpoint" "200" "$(head -1 <<<"$metrics")"
check "metrics dose rate" "kestrion_dose_rate_microroentgen_per_hour 27" "$(grep '^kestrion_dose_rate_microroentgen_per_hour' <<<"$metrics")"
check "metrics up" "kestrion_up 1" "$(grep '^kestrion_up' <<<"$metrics")"
check "promtool finds nothing to say" "" "$(tail -n +2 <<<"$metrics" | promtool check metrics 2>&1)"
check "other path" 404 "$(get "http://127.0.0.1:$mport/nothing" | head -1)"
err=$("$cli" monitor --port 100 --count 1 --listen "127.0.0.1:$mport" 2>&1 > /dev/null); rc=$?
check "a second listener on the address fails" 1 $rc
check "and names the address" 1 "$(grep -c "cannot listen on 127.0.0.1:$mport" <<<"$err")"

# A station restarted on its recording knows the baseline of its rises at once: two hours of
# readings at 20 pulses a minute, learned before the first live reading.
python3 - "$dir/learned.csv" <<'PY'
import datetime, sys
now = datetime.datetime.now(datetime.timezone.utc)
header = ("time,dose_rate_uR_h,pulses_per_minute,max_background_uR_h,mean_last_minute_uR_h,mean_log_period_uR_h,"
          "max_log_period_uR_h,total_pulses,session_pulses,temperature_c,temperature_min_c,temperature_max_c,pressure,"
          "pressure_min,pressure_max,battery_mV,charge_cycles,card_free_MB,card_total_MB")
with open(sys.argv[1], "w") as f:
    f.write(header + "\n")
    for m in range(120, 0, -1):
        time = (now - datetime.timedelta(minutes=m)).isoformat(timespec='seconds')
        f.write(f"{time},,,,,,,{1000 + 20 * (120 - m)}" + "," * 11 + "\n")
PY
lport=$(free_port)
"$cli" monitor --port 100 --interval 1 --count 3 --csv "$dir/learned.csv" --listen "127.0.0.1:$lport" > /dev/null 2> "$dir/learned.err" &
learner=$!
baseline=""
for _ in $(seq 50); do
  baseline=$(get "http://127.0.0.1:$lport/metrics" | grep '^kestrion_baseline')
  [ -n "$baseline" ] && break
  sleep 0.2
done
check "the baseline learned from the recording" "kestrion_baseline_pulses_per_minute 20" "$baseline"
wait "$learner"
check "and it says so" 1 "$(grep -c 'learned from 120 readings of the last day' "$dir/learned.err")"
# Hostile clients while Prometheus scrapes: huge heads leave no memory behind, slow clients
# (more than the old pool's threads, from one address) leave every probe answered within a
# second, and pipelined requests are all answered.
python3 - "$mport" "$mon" <<'PY'
import socket, sys, time
port, pid = int(sys.argv[1]), sys.argv[2]
fail = 0
def check(name, ok, got=""):
    global fail
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {got}"))
    fail |= not ok
def memory(field):  # kB
    return int(next(l.split()[1] for l in open(f"/proc/{pid}/status") if l.startswith(field + ":")))
def flood(head, size):  # a request whose head is `size` bytes long, sent as fast as it is taken
    c = socket.create_connection(("127.0.0.1", port), timeout=10)
    chunk = b"a" * (1 << 20)
    try:
        c.sendall(head)
        for _ in range(size >> 20): c.sendall(chunk)
        c.sendall(b"\r\n\r\n")
    except OSError:
        pass
    try: answer = c.recv(200)
    except OSError: answer = b""
    c.close()
    return answer
def probe():
    began = time.monotonic()
    c = socket.create_connection(("127.0.0.1", port), timeout=5)
    c.sendall(b"GET /metrics HTTP/1.1\r\nConnection: close\r\n\r\n")
    answer = c.recv(100)
    c.close()
    return answer.startswith(b"HTTP/1.1 200"), time.monotonic() - began
idle_peak, idle = memory("VmHWM"), memory("VmRSS")
flood(b"GET /metrics HTTP/1.1\r\nX-Big: ", 200 << 20)
check("a 200 MiB header leaves the peak within 8 MB of idle", memory("VmHWM") - idle_peak < 8192, (idle_peak, memory("VmHWM")))
answers = [flood(b"GET /" if i % 2 else b"GET / HTTP/1.1\r\nX: ", 10 << 20) for i in range(36)]
check("18 pairs of 10 MB requests leave the memory within 8 MB", memory("VmRSS") - idle < 8192, (idle, memory("VmRSS")))
check("and are refused", any(a.startswith(b"HTTP/1.1 431") for a in answers) and any(a.startswith(b"HTTP/1.1 414") for a in answers), answers[:2])
for count in (24, 100):
    slow = [socket.create_connection(("127.0.0.1", port)) for _ in range(count)]
    for c in slow: c.sendall(b"GET /metrics HTTP/1.1\r\nHost: x\r\n")
    probes = []
    for _ in range(4):
        time.sleep(0.5)
        for c in slow:
            try: c.sendall(b"X-Slow: 1\r\n")
            except OSError: pass
        probes.append(probe())
    check(f"beside {count} slow clients every probe is answered within 1 s", all(ok and took < 1 for ok, took in probes), probes)
    for c in slow: c.close()
c = socket.create_connection(("127.0.0.1", port), timeout=5)
c.sendall(b"GET /metrics HTTP/1.1\r\n\r\nGET /api/now HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\nConnection: close\r\n\r\n")
got = b""
while True:
    part = c.recv(65536)
    if not part: break
    got += part
check("three pipelined requests get three answers", got.count(b"HTTP/1.1 200 OK") == 3, got[:300])
sys.exit(fail)
PY
check "hostile clients" 0 $?
value=""
for _ in $(seq 40); do
  value=$(get "http://127.0.0.1:$pport/api/v1/query?query=kestrion_dose_rate_microroentgen_per_hour" | tail -n +2 |
    python3 -c 'import json,sys; r=json.load(sys.stdin)["data"]["result"]; print(r[0]["value"][1] if r else "")' 2>/dev/null)
  [ -n "$value" ] && break
  sleep 0.5
done
check "prometheus has the dose rate" 27 "$value"
kill -TERM "$mon"; wait "$mon"; check "SIGTERM ends it cleanly" 0 $?

# IPv6 in brackets.
v6port=$(free_port)
"$cli" monitor --port 100 --interval 1 --listen "[::1]:$v6port" > /dev/null 2>&1 &
mon=$!; pids+=($mon)
sleep 1.5
check "--listen [::1]:PORT" 200 "$(get "http://[::1]:$v6port/metrics" | head -1)"
kill -TERM "$mon"; wait "$mon"
"$cli" monitor --port 100 --listen "::1:9633" > /dev/null 2>&1; check "IPv6 without brackets is refused" 2 $?

# The network outputs are a library that monitor alone loads (where the program is built to
# load it): the other verbs start without their TLS, HTTP and MQTT libraries.
network_libraries() { grep -cE 'kestrion-network|libssl|libcrypto|libcpp-httplib|libmosquitto'; }
check "stats loads no network library" 0 "$(LD_DEBUG=files "$cli" stats "$dir/f.csv" 2>&1 >/dev/null | network_libraries)"
if [ -e "$(dirname "$cli")/kestrion-network.so" ]; then
  check "monitor loads them" 1 "$(LD_DEBUG=files "$cli" monitor --help 2>&1 >/dev/null | grep -c 'kestrion-network.so.*dynamically loaded')"
  check "monitor offers them" 1 "$("$cli" monitor --help | grep -c '^ *--mqtt ')"
  # A program without its library: monitor says so and records its files.
  mkdir "$dir/alone"; cp "$cli" "$dir/alone/"
  alone="$dir/alone/$(basename "$cli")"
  "$alone" monitor --port 100 --interval 1 --count 1 --csv "$dir/alone.csv" > /dev/null 2> "$dir/alone.err"
  check "without the library: recorded" "0 2" "$? $(wc -l < "$dir/alone.csv")"
  check "without the library: told" 1 "$(grep -c '^kestrion-cli: the network outputs are missing: no kestrion-network.so in ' "$dir/alone.err")"
  "$alone" monitor --port 100 --mqtt mqtt://127.0.0.1 > /dev/null 2>&1; check "without the library: --mqtt refused" 2 $?
fi
exit $fail
