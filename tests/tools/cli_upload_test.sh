#!/usr/bin/env bash
# kestrion-cli monitor --upload and --notify against local fakes of the services and
# kestrion-sim: the exact requests, nothing while the meter is away, failures, the pause,
# refusals, secrets kept out of every output, HTTPS, and alerts when the meter goes and comes.
set -u
cli="$1"; sim="$2"
here="$(dirname "$0")"
. "$here/fixture.sh"
start_sim() {
  "$sim" --link "$dir/ttyUSB0" --background 27 > /dev/null &
  sim_pid=$!; pids+=($sim_pid)
  for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done
}
fake() {  # name [cert key]: a fake server; its port in $dir/name.port
  python3 "$here/fake_services.py" "$dir/$1.log" "$dir/$1.replies" "$dir/$1.port" "${@:2}" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$dir/$1.port" ] && break; sleep 0.05; done
}
field() {  # log, line number, python expression on r
  sed -n "$2p" "$1" | python3 -c "import json,sys; r=json.loads(sys.stdin.read()); print($3)"
}
requests() { [ -f "$1" ] && wc -l < "$1" || echo 0; }
start_sim
fake maps
url="http://127.0.0.1:$(cat "$dir/maps.port")"
printf 's3cret pw\n' > "$dir/radmon.pw"
printf 'k3y-of-safecast\r\n' > "$dir/safecast.key"
all=(--upload radmon --upload gmcmap --upload safecast --upload-url "radmon=$url" --upload-url "gmcmap=$url/gmc/"
     --upload-url "safecast=$url" --radmon-user meter --radmon-password-file "$dir/radmon.pw"
     --gmcmap-account 01234 --gmcmap-counter 56789 --safecast-key-file "$dir/safecast.key"
     --latitude 55.75 --longitude 37.62 --safecast-device-id 77)

# Three periods of two readings: each service gets three uploads with the simulator's figures.
"$cli" monitor --port 100 --interval 1 --count 6 --upload-every 2 "${all[@]}" > "$dir/out" 2> "$dir/err" &
mon=$!
sleep 1.5
tr '\0' ' ' < "/proc/$mon/cmdline" > "$dir/cmdline"
wait "$mon"
check "exit" 0 $?
check "requests" 9 "$(requests "$dir/maps.log")"
check "radmon request" "/radmon.php?function=submit&user=meter&password=s3cret%20pw&value=32&unit=CPM" \
  "$(grep -m1 radmon "$dir/maps.log" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["path"])')"
check "gmcmap request" "/gmc/log2.asp?AID=01234&GID=56789&CPM=32&ACPM=32&uSV=0.27" \
  "$(grep -m1 log2 "$dir/maps.log" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["path"])')"
check "safecast request" "POST /measurements.json?api_key=k3y-of-safecast 55.75 37.62 32 cpm 77 Z" \
  "$(grep -m1 measurements "$dir/maps.log" | python3 -c 'import json,sys; r=json.loads(sys.stdin.read()); b=json.loads(r["body"]); print(r["method"], r["path"], b["latitude"], b["longitude"], b["value"], b["unit"], b["device_id"], b["captured_at"][-1])')"
grep -q "uploads to radmon.org work: the first period was taken" "$dir/err" && echo "ok   the first upload is told" || { echo "FAIL: $(cat "$dir/err")"; fail=1; }
for f in out err cmdline; do
  grep -q "s3cret\|k3y-of" "$dir/$f" && { echo "FAIL a secret in $f: $(cat "$dir/$f")"; fail=1; }
done

# The meter away for a whole run: no upload at all, no zeros.
: > "$dir/maps.log"
"$cli" monitor --device "$dir/nothing" --interval 1 --count 4 --upload-every 2 "${all[@]}" > /dev/null 2>&1
check "away: exit" 1 $?
check "away: nothing uploaded" 0 "$(requests "$dir/maps.log")"

# A failing service: told, tried at the next period, and paused after three in a row.
: > "$dir/maps.log"
echo '{"/radmon.php": [[500, "down"], [200, "OK"]]}' > "$dir/maps.replies"
"$cli" monitor --port 100 --interval 1 --count 3 --upload-every 1 "${all[@]:0:2}" "${all[@]:6:2}" "${all[@]:12:4}" \
  > /dev/null 2> "$dir/err"
check "500 then OK: requests" 3 "$(requests "$dir/maps.log")"
check "500 then OK: told" "kestrion-cli: upload to radmon.org failed: HTTP status 500: down; tried again at the next period
kestrion-cli: upload to radmon.org works again" "$(tail -n +2 "$dir/err")"
: > "$dir/maps.log"
echo '{"/radmon.php": [[503, ""]]}' > "$dir/maps.replies"
"$cli" monitor --port 100 --interval 1 --count 8 --upload-every 1 --csv "$dir/pause.csv" "${all[@]:0:2}" "${all[@]:6:2}" \
  "${all[@]:12:4}" > /dev/null 2> "$dir/err"
check "pause: requests, rows" "3 9" "$(requests "$dir/maps.log") $(wc -l < "$dir/pause.csv")"
grep -q "3 failures in a row, so radmon.org is paused for 20 periods" "$dir/err" \
  && echo "ok   the pause is told" || { echo "FAIL pause not told: $(cat "$dir/err")"; fail=1; }

# A service that takes seconds to answer delays no reading: the rows keep their second.
: > "$dir/maps.log"
echo '{"/radmon.php": [[200, "OK", 1.2]]}' > "$dir/maps.replies"
"$cli" monitor --port 100 --interval 1 --count 4 --upload-every 1 --csv "$dir/slow.csv" "${all[@]:0:2}" "${all[@]:6:2}" \
  "${all[@]:12:4}" > /dev/null 2>&1
# The four rows span no more than three seconds, as their slots do; an upload that held the
# readings up would add its 1.2 s to each. (Not each interval, nor exactly three: under load
# a reading is late within its slot, and two rows then share a second, the first and last too.)
check "slow service: rows in their slots, every period sent" "within 3 s, 4" "$(python3 -c '
import datetime, sys
times = [datetime.datetime.fromisoformat(l.split(",")[0]) for l in open(sys.argv[1]).read().splitlines()[1:]]
span = round((times[-1] - times[0]).total_seconds())
print("within 3 s" if span <= 3 else f"{span} s")' "$dir/slow.csv"), $(requests "$dir/maps.log")"

# A service that never answers holds no exit: a signal ends the run within seconds, and the
# uploads not sent are told; a second signal ends it at once.
echo '{"/radmon.php": [[200, "OK", 600]]}' > "$dir/maps.replies"
for signals in TERM "INT INT"; do
  "$cli" monitor --port 100 --interval 1 --count 100 --upload-every 1 "${all[@]:0:2}" "${all[@]:6:2}" \
    "${all[@]:12:4}" > /dev/null 2> "$dir/err" &
  mon=$!
  sleep 3.5
  started=$(date +%s%N)
  for signal in $signals; do kill -"$signal" "$mon"; sleep 0.2; done
  wait "$mon"
  took=$(( ($(date +%s%N) - started) / 1000000 ))
  [ "$took" -lt 5000 ] && echo "ok   $signals with a hung service: ended in $took ms" \
    || { echo "FAIL $signals with a hung service: ended in $took ms"; fail=1; }
done
"$cli" monitor --port 100 --interval 1 --count 100 --upload-every 1 "${all[@]:0:2}" "${all[@]:6:2}" \
  "${all[@]:12:4}" > /dev/null 2> "$dir/err" &
mon=$!
sleep 3.5
kill -TERM "$mon"; wait "$mon"
grep -Eq "^kestrion-cli: [2-9] uploads to radmon.org not sent$" "$dir/err"; check "the uploads not sent are told" 0 $?

# A normal end gives a service that never answers a few seconds, then tells what was not
# sent; a signal meanwhile ends it at once.
radmon=("${all[@]:0:2}" "${all[@]:6:2}" "${all[@]:12:4}")
started=$(date +%s%N)
"$cli" monitor --port 100 --interval 1 --count 3 --upload-every 1 "${radmon[@]}" > /dev/null 2> "$dir/err"
took=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$took" -lt 10000 ] && echo "ok   the end with a hung service: $took ms" \
  || { echo "FAIL the end with a hung service: $took ms"; fail=1; }
grep -Eq "^kestrion-cli: 3 uploads to radmon.org not sent$" "$dir/err"; check "and what was not sent is told" 0 $?
"$cli" monitor --port 100 --interval 1 --count 1 --upload-every 1 "${radmon[@]}" > /dev/null 2>&1 &
mon=$!
sleep 1
started=$(date +%s%N)
kill -TERM "$mon"; wait "$mon"
took=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$took" -lt 1000 ] && echo "ok   a signal while the end waits: ended in $took ms" \
  || { echo "FAIL a signal while the end waits: ended in $took ms"; fail=1; }

# Refusals stop that service only, with the remedy, and never show the secret.
: > "$dir/maps.log"
echo '{"/radmon.php": [[200, "Incorrect login for s3cret pw"]], "/log2.asp": [[200, "ERR2."]], "/measurements.json": [[401, ""]]}' \
  > "$dir/maps.replies"
"$cli" monitor --port 100 --interval 1 --count 4 --upload-every 1 --csv "$dir/refused.csv" "${all[@]}" > /dev/null 2> "$dir/err"
check "refused: exit, rows, one request each" "0 5 3" "$? $(wc -l < "$dir/refused.csv") $(requests "$dir/maps.log")"
for told in "radmon.org refused the upload: the login was refused (Incorrect login for \*\*\*): check --radmon-user" \
            "gmcmap.com refused the upload: the counter is unknown (ERR2): check --gmcmap-counter" \
            "Safecast refused the upload: the API key was refused (HTTP 401): check --safecast-key-file"; do
  grep -q "$told" "$dir/err" && echo "ok   told: ${told%%:*}" || { echo "FAIL not told: $told in $(cat "$dir/err")"; fail=1; }
done
grep -q "s3cret\|k3y-of" "$dir/err" && { echo "FAIL a secret was printed: $(cat "$dir/err")"; fail=1; }
rm -f "$dir/maps.replies"

# HTTPS is checked against the system's certificates (OpenSSL honours SSL_CERT_FILE).
mint() {  # name subject names: a server certificate from the test's CA
  (cd "$dir" && openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" \
    && printf 'subjectAltName=%s\n' "$3" > "$1.san" \
    && openssl x509 -req -in "$1.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -out "$1.crt" -days 2 -extfile "$1.san") \
    > /dev/null 2>&1
}
(cd "$dir" && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 -subj /CN=KestrionTestCA) \
  > /dev/null 2>&1
mint tls /CN=127.0.0.1 IP:127.0.0.1
fake tls "$dir/tls.crt" "$dir/tls.key"
https=(--upload gmcmap --upload-url "gmcmap=https://127.0.0.1:$(cat "$dir/tls.port")" --gmcmap-account 1 --gmcmap-counter 2)
"$cli" monitor --port 100 --interval 1 --count 1 --upload-every 1 "${https[@]}" > /dev/null 2> "$dir/err"
grep -q "upload to gmcmap.com failed: the server's certificate is not trusted" "$dir/err" \
  && echo "ok   an unknown certificate is refused" || { echo "FAIL: $(cat "$dir/err")"; fail=1; }
SSL_CERT_FILE="$dir/ca.crt" "$cli" monitor --port 100 --interval 1 --count 1 --upload-every 1 "${https[@]}" > /dev/null 2>&1
check "HTTPS with a trusted certificate" 1 "$(requests "$dir/tls.log")"
# A server that sends headers without end, over TLS too, is refused past a bound, with a message.
echo '{"/log2.asp": [["endless", ""]]}' > "$dir/tls.replies"
SSL_CERT_FILE="$dir/ca.crt" "$cli" monitor --port 100 --interval 1 --count 1 --upload-every 1 "${https[@]}" > /dev/null 2> "$dir/err"
check "HTTPS: endless headers refused" 1 "$(grep -c 'upload to gmcmap.com failed: the reply is longer than 256 KiB' "$dir/err")"
rm -f "$dir/tls.replies"
# The host is checked as for an MQTT broker: by the certificate's names alone where it has
# any (never by the CN beside them), and a '*' only as a whole label.
for case in "cn:127.0.0.1:/CN=127.0.0.1:DNS:example.org" "wildcard:localhost:/CN=Kestrion:DNS:local*"; do
  IFS=: read -r name host subject names <<<"$case"
  mint "$name" "$subject" "$names"
  fake "$name" "$dir/$name.crt" "$dir/$name.key"
  SSL_CERT_FILE="$dir/ca.crt" "$cli" monitor --port 100 --interval 1 --count 1 --upload-every 1 --upload gmcmap \
    --upload-url "gmcmap=https://$host:$(cat "$dir/$name.port")" --gmcmap-account 1 --gmcmap-counter 2 > /dev/null 2> "$dir/err"
  check "HTTPS to $host, a certificate for $names: refused" "0 1" \
    "$(requests "$dir/$name.log") $(grep -c "the server's certificate is not trusted" "$dir/err")"
done

# Options that do not fit, each refused before any reading.
for args in "--upload radmon" "--upload ftp" "--upload gmcmap --gmcmap-account 1" \
            "--upload safecast --latitude 91 --longitude 0" "--upload radmon --radmon-user u --upload-every 10" \
            "--upload radmon --radmon-user u --radmon-password hunter2" "--upload-url radmon=$url" \
            "--upload radmon --radmon-user u --upload-url radmon=ftp://x" "--notify file:///tmp/x" \
            "--notify http://a/x --notify-file $dir/radmon.pw"; do
  # shellcheck disable=SC2086
  err=$(KESTRION_RADMON_PASSWORD=x "$cli" monitor --port 100 --interval 1 $args 2>&1 > /dev/null)
  check "refused: $args" 2 $?
  grep -q hunter2 <<<"$err" && { echo "FAIL the secret was echoed: $err"; fail=1; }
done
"$cli" monitor --port 100 --count 1 --upload radmon --radmon-user u > /dev/null 2> "$dir/err"
check "no radmon password: a usage error, before any reading" 2 $?
grep -q "KESTRION_RADMON_PASSWORD" "$dir/err" && echo "ok   the way to give it is told" || { echo "FAIL: $(cat "$dir/err")"; fail=1; }

# Alerts: a rise once, the meter killed for longer than --notify-away, and back.
# The URL comes from a file, so the private topic is not in the process list.
fake ntfy
echo "http://127.0.0.1:$(cat "$dir/ntfy.port")/kestrion-alerts" > "$dir/notify.url"
"$cli" monitor --port 100 --interval 1 --notify-file "$dir/notify.url" \
  --notify-above 20 --notify-away 0.05 > /dev/null 2> "$dir/notify.err" &
mon=$!; pids+=($mon)
sleep 2.5
tr '\0' ' ' < "/proc/$mon/cmdline" | grep -q kestrion-alerts; check "the topic is not in the process list" 1 $?
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null
sleep 5
start_sim
for _ in $(seq 60); do [ "$(requests "$dir/ntfy.log")" -ge 3 ] && break; sleep 0.1; done
sleep 2
kill "$mon"; wait "$mon" 2>/dev/null
check "alerts" "Kestrion: dose rate 27 uR/h
Kestrion: the meter does not answer
Kestrion: the meter answers again" "$(python3 -c 'import json,sys; [print(json.loads(l)["title"]) for l in open(sys.argv[1])]' "$dir/ntfy.log")"
check "alert posted to the topic" "POST /kestrion-alerts" "$(field "$dir/ntfy.log" 1 'r["method"], r["path"]')"
field "$dir/ntfy.log" 2 'r["body"]' | grep -q "ttyUSB0 has not answered for [0-9]* s (.*). Last: 27 µR/h at " \
  && echo "ok   the away message" || { echo "FAIL: $(cat "$dir/ntfy.log")"; fail=1; }

# A notify service that is down is told and stops nothing.
KESTRION_NOTIFY_URL="http://127.0.0.1:9/x" "$cli" monitor --port 100 --interval 1 --count 2 --csv "$dir/n.csv" \
  --notify-above 1 > /dev/null 2> "$dir/err"
check "notify down: exit, rows" "0 3" "$? $(wc -l < "$dir/n.csv")"
grep -q 'notify: "Kestrion: dose rate 27 uR/h" did not reach http://127.0.0.1:9 (no connection to the server)' "$dir/err" \
  && echo "ok   a failed alert is told" || { echo "FAIL: $(cat "$dir/err")"; fail=1; }
exit $fail
