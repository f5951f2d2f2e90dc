#!/usr/bin/env bash
# kestrion-cli monitor --influx against a real InfluxDB on loopback: the points read back
# through its HTTP API equal the CSV, a refusal says what to check, and a server that goes
# away and comes back gets what waited.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
"$sim" --link "$dir/ttyUSB0" --background 27 > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done

port=$(free_port); rpc=$(free_port)
cat > "$dir/influxdb.conf" <<CONF
reporting-disabled = true
bind-address = "127.0.0.1:$rpc"
[meta]
  dir = "$dir/influx/meta"
[data]
  dir = "$dir/influx/data"
  wal-dir = "$dir/influx/wal"
  query-log-enabled = false
[http]
  bind-address = "127.0.0.1:$port"
  log-enabled = false
CONF
influx=""
start_influx() {
  influxd -config "$dir/influxdb.conf" >> "$dir/influxd.log" 2>&1 &
  influx=$!; pids+=($influx)
  for _ in $(seq 100); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/ping")" = 204 ] && return
    sleep 0.1
  done
  echo "influxd did not start:"; cat "$dir/influxd.log"
}
query() { curl -s -G "http://127.0.0.1:$port/query" --data-urlencode "db=kestrion" --data-urlencode "epoch=s" --data-urlencode "q=$1"; }
start_influx
curl -s -XPOST "http://127.0.0.1:$port/query" --data-urlencode "q=CREATE DATABASE kestrion" > /dev/null
write="http://127.0.0.1:$port/write?db=kestrion"

"$cli" monitor --port 100 --interval 1 --count 5 --csv "$dir/r.csv" --influx "$write" --influx-tag "home meter" \
  > /dev/null 2> "$dir/r.err"
check "monitor exit" 0 $?
check "the first write is told" 1 "$(grep -c "influx: writing to http://127.0.0.1:$port$" "$dir/r.err")"
check "and nothing else but the start line" 2 "$(wc -l < "$dir/r.err")"
# Every CSV row is a point of the same second with the same values, under its tag. A point
# is at its reading's second, so of two readings in one second (the first delayed past the
# second's turn, under load) the server keeps the later.
query "SELECT * FROM kestrion WHERE device = 'home meter'" > "$dir/points.json"
python3 - "$dir/r.csv" "$dir/points.json" <<'PY'
import csv, datetime, json, sys
rows = list(csv.DictReader(open(sys.argv[1])))
series = json.load(open(sys.argv[2]))["results"][0]["series"][0]
points = {p[0]: dict(zip(series["columns"], p)) for p in series["values"]}
by_second = {int(datetime.datetime.fromisoformat(row["time"]).timestamp()): row for row in rows}
wrong = []
for second, row in by_second.items():
    point = points.get(second)
    if point is None:
        wrong.append(f"no point at {row['time']}")
        continue
    for column, value in row.items():
        if column != "time" and value and float(value) != point.get(column):
            wrong.append(f"{row['time']} {column}: CSV {value}, InfluxDB {point.get(column)}")
    if point.get("dose_rate_uSv_h") != float(row["dose_rate_uR_h"]) / 100:
        wrong.append(f"{row['time']} dose_rate_uSv_h: {point.get('dose_rate_uSv_h')}")
good = not wrong and len(rows) == 5 and len(points) == len(by_second)
print(("ok  " if good else "FAIL") +
      f" {len(rows)} CSV rows in {len(by_second)} seconds, {len(points)} points, equal: {wrong or 'yes'}")
sys.exit(0 if good else 1)
PY
check "the points equal the CSV" 0 $?

# A URL that asks for seconds gets its points in seconds, at the CSV's seconds.
"$cli" monitor --port 100 --interval 1 --count 2 --csv "$dir/s.csv" --influx "$write&precision=s" --influx-tag seconds \
  > /dev/null 2> "$dir/s.err"
check "precision=s: exit, told" "0 2" "$? $(wc -l < "$dir/s.err")"
check "precision=s: the points at the rows' seconds" \
  "$(tail -n +2 "$dir/s.csv" | cut -d, -f1 | uniq | python3 -c 'import datetime,sys; print(*[int(datetime.datetime.fromisoformat(l.strip()).timestamp()) for l in sys.stdin])')" \
  "$(query "SELECT dose_rate_uR_h FROM kestrion WHERE device = 'seconds'" | python3 -c 'import json,sys; print(*[p[0] for p in json.load(sys.stdin)["results"][0]["series"][0]["values"]])')"

# A database that is not there: told once, with what to check; the readings go on.
"$cli" monitor --port 100 --interval 1 --count 3 --csv "$dir/n.csv" --influx "http://127.0.0.1:$port/write?db=nosuch" \
  > /dev/null 2> "$dir/n.err"
check "a refusal ends nothing" "0 4" "$? $(wc -l < "$dir/n.csv")"
check "told once, with the server's words and what to check" 1 \
  "$(grep -c 'refused the points (HTTP 404: database not found: "nosuch"; check db=' "$dir/n.err")"
check "nothing else but the start line" 2 "$(wc -l < "$dir/n.err")"

points_of() {
  query "SELECT count(dose_rate_uR_h) FROM kestrion WHERE device = '$1'" |
    python3 -c 'import json,sys; r=json.load(sys.stdin)["results"][0]; print(r["series"][0]["values"][0][1] if "series" in r else 0)'
}
seconds_of() { tail -n +2 "$1" | cut -d, -f1 | uniq | wc -l; }
# A station of COUNT readings whose server is away for SECONDS from its third: the monitor's
# exit status, its rows in $dir/TAG.csv and what it told in $dir/TAG.err.
through_outage() {  # tag count seconds
  "$cli" monitor --port 100 --interval 1 --count "$2" --csv "$dir/$1.csv" --influx "$write" --influx-tag "$1" \
    > /dev/null 2> "$dir/$1.err" &
  local mon=$!; pids+=($mon)
  sleep 2.5
  kill "$influx"; wait "$influx" 2>/dev/null
  sleep "$3"
  start_influx
  wait "$mon"
}

# The server stops for a few seconds: told once, and what waited is written on its return.
through_outage outage 12 3; check "outage exit" 0 $?
check "the outage told once" 1 "$(grep -c "cannot write to http://127.0.0.1:$port (no connection to the server)" "$dir/outage.err")"
check "and the return" 1 "$(grep -c "writing to http://127.0.0.1:$port again$" "$dir/outage.err")"
check "every reading is a point, one a second" "12 $(seconds_of "$dir/outage.csv")" \
  "$(($(wc -l < "$dir/outage.csv") - 1)) $(points_of outage)"

# An outage longer than the outbox keeps: the rest is read back from the recording.
through_outage long 22 14; check "long outage exit" 0 $?
check "long outage: more were missed than kept" 1 "$(( $(grep -c . "$dir/long.csv") - 1 > 10 + 4 ))"
check "long outage: told caught up" 1 "$(grep -c "readings caught up from $dir/long.csv to http://127.0.0.1:$port$" "$dir/long.err")"
check "long outage: every second of the CSV is a point" "$(seconds_of "$dir/long.csv")" "$(points_of long)"

# The station stopped during an outage and started again after it: the new run writes what
# the last one could not, from the mark it left beside the recording.
"$cli" monitor --port 100 --interval 1 --csv "$dir/p.csv" --influx "$write" --influx-tag restart \
  > /dev/null 2> "$dir/p1.err" &
mon=$!; pids+=($mon)
sleep 2.5
kill "$influx"; wait "$influx" 2>/dev/null
sleep 4
kill -TERM "$mon"; wait "$mon"
start_influx
"$cli" monitor --port 100 --interval 1 --count 2 --csv "$dir/p.csv" --influx "$write" --influx-tag restart \
  > /dev/null 2> "$dir/p2.err"
check "restart: told caught up" 1 "$(grep -c "caught up from $dir/p.csv" "$dir/p2.err")"
check "restart: every second of the CSV is a point" "$(seconds_of "$dir/p.csv")" "$(points_of restart)"

# SIGTERM right after a reading (systemctl stop), to a server half a second away: what the
# output holds is still written.
slow=$(free_port)
python3 - "$slow" "$port" <<'PY' &
import http.client, sys, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
class Slow(BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        time.sleep(0.5)
        upstream = http.client.HTTPConnection("127.0.0.1", int(sys.argv[2]), timeout=10)
        upstream.request("POST", self.path, body, {"Content-Type": self.headers.get("Content-Type", "text/plain")})
        answer = upstream.getresponse()
        data = answer.read()
        self.send_response(answer.status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)
    def log_message(self, *args):
        pass
ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Slow).serve_forever()
PY
pids+=($!)
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$slow/" && break; sleep 0.1; done
"$cli" monitor --port 100 --interval 1 --csv "$dir/t.csv" --influx "http://127.0.0.1:$slow/write?db=kestrion" \
  --influx-tag stopped > /dev/null 2> "$dir/t.err" &
mon=$!; pids+=($mon)
for _ in $(seq 100); do [ "$(wc -l < "$dir/t.csv" 2>/dev/null || echo 0)" -ge 4 ] && break; sleep 0.1; done
rows=$(wc -l < "$dir/t.csv")
while [ "$(wc -l < "$dir/t.csv")" -eq "$rows" ]; do sleep 0.01; done
kill -TERM "$mon"; wait "$mon"; check "SIGTERM: exit" 0 $?
check "SIGTERM: every row is a point" "$(tail -n +2 "$dir/t.csv" | cut -d, -f1 | uniq | wc -l)" \
  "$(query "SELECT count(dose_rate_uR_h) FROM kestrion WHERE device = 'stopped'" |
      python3 -c 'import json,sys; print(json.load(sys.stdin)["results"][0]["series"][0]["values"][0][1])')"
check "SIGTERM: nothing told not written" 0 "$(grep -c 'not written' "$dir/t.err")"

# A server that is never there: the readings not written are told at the end.
"$cli" monitor --port 100 --interval 1 --count 3 --influx "http://127.0.0.1:$(free_port)/write?db=kestrion" \
  > /dev/null 2> "$dir/a.err"
check "no server: exit" 0 $?
check "told, and what was not written" "1 1" \
  "$(grep -c 'no connection to the server' "$dir/a.err") $(grep -c ': 3 readings not written to' "$dir/a.err")"

# Options refused before anything starts.
for wrong in "http://127.0.0.1:$port/query?db=kestrion" "http://127.0.0.1:$port/write?db=kestrion&u=me&p=secret"; do
  "$cli" monitor --port 100 --count 1 --influx "$wrong" > /dev/null 2>&1
  check "--influx $wrong refused" 2 $?
done
"$cli" monitor --port 100 --count 1 --influx "$write" --influx-token secret > /dev/null 2>&1
check "a token on the command line is refused" 2 $?
exit $fail
