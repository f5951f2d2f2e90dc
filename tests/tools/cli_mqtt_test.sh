#!/usr/bin/env bash
# kestrion-cli monitor --mqtt against a real mosquitto broker and kestrion-sim: discovery,
# availability with its last will, states, a broker restart, and passwords.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
broker() {  # config lines...
  # As root mosquitto would change to its own user, who may not read our files.
  printf '%s\n' "listener $port 127.0.0.1" "persistence false" "user $(id -un)" "$@" > "$dir/broker.conf"
  mosquitto -c "$dir/broker.conf" > "$dir/broker.log" 2>&1 &
  broker_pid=$!; pids+=($broker_pid)
  for _ in $(seq 50); do mosquitto_pub -h 127.0.0.1 -p "$port" -t probe -m x "${auth[@]}" 2>/dev/null && return; sleep 0.1; done
  echo "broker did not start"; cat "$dir/broker.log"; exit 1
}
subscribe() {  # file, topic
  mosquitto_sub -h 127.0.0.1 -p "$port" -t "$2" -v "${auth[@]}" > "$1" &
  pids+=($!); subs+=($!)
  sleep 0.3
}
wait_for() {  # file, pattern, count
  for _ in $(seq 100); do [ "$(grep -c "$2" "$1")" -ge "$3" ] && return 0; sleep 0.1; done; return 1
}
"$sim" --link "$dir/ttyUSB0" --background 27 > /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$dir/ttyUSB0" ] && break; sleep 0.05; done

auth=(); subs=()
broker "allow_anonymous true"
subscribe "$dir/all" '#'
"$cli" monitor --port 100 --interval 1 --csv "$dir/f.csv" --mqtt "mqtt://127.0.0.1:$port" > "$dir/mon.out" 2> "$dir/mon.err" &
mon=$!; pids+=($mon)
wait_for "$dir/all" '^kestrion/ttyUSB0/state ' 2
check "online" "kestrion/ttyUSB0/availability online" "$(grep -m1 availability "$dir/all")"
check "discovery configs" 8 "$(grep -c '^homeassistant/sensor/kestrion_ttyUSB0/.*/config ' "$dir/all")"
check "binary sensors" "alarm problem rise" \
  "$(grep -o '^homeassistant/binary_sensor/kestrion_ttyUSB0/[a-z]*' "$dir/all" | cut -d/ -f4 | sort | xargs)"
wait_for "$dir/all" '^kestrion/ttyUSB0/problem ' 1
check "the meter's health" 'kestrion/ttyUSB0/problem OFF|kestrion/ttyUSB0/problem/attributes {"cause":"none"}' \
  "$(grep '^kestrion/ttyUSB0/problem' "$dir/all" | sort | paste -sd'|')"
config=$(grep -m1 '^homeassistant/sensor/kestrion_ttyUSB0/temperature/config ' "$dir/all" | cut -d' ' -f2-)
check "a config" "temperature °C measurement {{ value_json.temperature_c.current }} Kestrion kestrion/ttyUSB0/availability" \
  "$(python3 -c 'import json,sys; c=json.loads(sys.argv[1]); print(c["device_class"], c["unit_of_measurement"], c["state_class"], c["value_template"], c["device"]["manufacturer"], c["availability_topic"])' "$config")"
state=$(grep -m1 '^kestrion/ttyUSB0/state ' "$dir/all" | cut -d' ' -f2-)
check "state" "27 0.27 True False True" "$(python3 -c 'import json,sys; s=json.loads(sys.argv[1]); print(s["dose_rate_uR_h"], s["dose_rate_uSv_h"], s["up"], s["alarm"], abs(s["clock_offset_s"]) <= 2)' "$state")"

# The broker restarts: readings go on into the CSV, states resume by themselves.
kill "$broker_pid"; wait "$broker_pid" 2>/dev/null
sleep 2
broker "allow_anonymous true"
subscribe "$dir/after" 'kestrion/ttyUSB0/state'
wait_for "$dir/after" 'state ' 1 && echo "ok   states resume after a broker restart" || { echo "FAIL no states after the restart"; fail=1; }
grep -q "mqtt: no link" "$dir/mon.err" && grep -q "mqtt: connected" "$dir/mon.err" \
  && echo "ok   the link's loss and return are told" || { echo "FAIL link changes not told: $(cat "$dir/mon.err")"; fail=1; }

# Killed hard, the broker publishes its last will.
subscribe "$dir/will" 'kestrion/ttyUSB0/availability'
kill -KILL "$mon"; wait "$mon" 2>/dev/null
wait_for "$dir/will" 'offline' 1 && echo "ok   last will: offline" || { echo "FAIL no last will: $(cat "$dir/will")"; fail=1; }
# Every reading that was taken is in the CSV, the broker's restart notwithstanding.
rows=$(($(wc -l < "$dir/f.csv") - 1))
[ "$rows" -ge 5 ] && echo "ok   $rows CSV rows through the restart" || { echo "FAIL only $rows rows"; fail=1; }
kill "$broker_pid" "${subs[@]}"; wait "$broker_pid" "${subs[@]}" 2>/dev/null

# A broker that wants a password: from the environment, from a file, and a wrong one.
mosquitto_passwd -b -c "$dir/passwords" meter 's3cret word' 2>/dev/null
printf 's3cret word\n' > "$dir/password"
auth=(-u meter -P 's3cret word')
broker "allow_anonymous false" "password_file $dir/passwords"
subscribe "$dir/auth" '#'
KESTRION_MQTT_PASSWORD='s3cret word' "$cli" monitor --port 100 --interval 1 --count 2 --mqtt "mqtt://127.0.0.1:$port" \
  --mqtt-user meter --mqtt-topic meters/desk --no-discovery > /dev/null 2>&1
check "password from the environment" 0 $?
"$cli" monitor --port 100 --interval 1 --count 2 --mqtt "mqtt://127.0.0.1:$port" --mqtt-user meter \
  --mqtt-password-file "$dir/password" > /dev/null 2>&1
wait_for "$dir/auth" 'state ' 4
check "states of both" 4 "$(grep -c 'state ' "$dir/auth")"
check "topic prefix" 2 "$(grep -c '^meters/desk/state ' "$dir/auth")"
check "no discovery" 0 "$(grep -c "^homeassistant/sensor/[^ ]*/config .*meters/desk" "$dir/auth")"
KESTRION_MQTT_PASSWORD=wrong "$cli" monitor --port 100 --interval 1 --count 2 --csv "$dir/w.csv" \
  --mqtt "mqtt://127.0.0.1:$port" --mqtt-user meter > /dev/null 2> "$dir/wrong.err"
check "a wrong password stops no reading" "0 3" "$? $(wc -l < "$dir/w.csv")"
grep -q "mqtt: 127.0.0.1:$port refused the connection (.*authori[sz]ed.*); check --mqtt-user and the password" \
  "$dir/wrong.err" && echo "ok   refusal told, with what to check" \
  || { echo "FAIL refusal not told: $(cat "$dir/wrong.err")"; fail=1; }
grep -q "s3cret\|wrong" "$dir/wrong.err" "$dir/mon.err" && { echo "FAIL a password was printed"; fail=1; }

# A clean exit says "offline" once, and the broker keeps the will to itself.
kill "$broker_pid"; wait "$broker_pid" 2>/dev/null
auth=()
broker "allow_anonymous true"
subscribe "$dir/bye" 'meters/bye/availability'
"$cli" monitor --port 100 --interval 1 --count 2 --mqtt "mqtt://127.0.0.1:$port" --mqtt-topic meters/bye > /dev/null 2>&1
sleep 0.5
check "online, then offline once" "meters/bye/availability online
meters/bye/availability offline" "$(cat "$dir/bye")"
kill "$broker_pid"; wait "$broker_pid" 2>/dev/null

# TLS: a broker whose CA is unknown, and a plain port behind mqtts://, are told with the cause
# and tried again.
(cd "$dir" && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 -subj /CN=KestrionTestCA \
  && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1 \
  && printf 'subjectAltName=IP:127.0.0.1\n' > san \
  && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 2 -extfile san) > /dev/null 2>&1
tls_broker() {
  printf '%s\n' "listener $port 127.0.0.1" "persistence false" "user $(id -un)" "allow_anonymous true" "log_type all" \
    "cafile $dir/ca.crt" "certfile $dir/server.crt" "keyfile $dir/server.key" > "$dir/tls.conf"
  mosquitto -c "$dir/tls.conf" > "$dir/tls.log" 2>&1 &
  broker_pid=$!; pids+=($broker_pid)
  for _ in $(seq 50); do mosquitto_pub -h 127.0.0.1 -p "$port" --cafile "$dir/ca.crt" -t probe -m x 2>/dev/null && return; sleep 0.1; done
  echo "TLS broker did not start"; cat "$dir/tls.log"; exit 1
}
tls_broker
"$cli" monitor --port 100 --interval 1 --count 5 --csv "$dir/tls.csv" --mqtt "mqtts://127.0.0.1:$port" > /dev/null 2> "$dir/unknown-ca.err"
check "readings go on without the broker" "0 6" "$? $(wc -l < "$dir/tls.csv")"
grep -q "mqtt: no link to 127.0.0.1:$port (A TLS error occurred.*certificate verify failed" "$dir/unknown-ca.err" \
  && echo "ok   an unknown CA is told with its cause" || { echo "FAIL unknown CA: $(cat "$dir/unknown-ca.err")"; fail=1; }
tries=$(grep -c "New connection from 127.0.0.1" "$dir/tls.log")
[ "$tries" -ge 3 ] && echo "ok   tried again ($tries connections)" || { echo "FAIL tried $tries times: $(cat "$dir/tls.log")"; fail=1; }
kill "$broker_pid"; wait "$broker_pid" 2>/dev/null

broker "allow_anonymous true"
"$cli" monitor --port 100 --interval 1 --mqtt "mqtts://127.0.0.1:$port" --mqtt-ca "$dir/ca.crt" --mqtt-topic meters/tls \
  > /dev/null 2> "$dir/plain.err" &
mon=$!; pids+=($mon)
for _ in $(seq 50); do grep -q "mqtt: no link" "$dir/plain.err" && break; sleep 0.1; done
grep -q "mqtt: no link to 127.0.0.1:$port (.\+)" "$dir/plain.err" \
  && echo "ok   a plain port behind mqtts:// is told" || { echo "FAIL plain port: $(cat "$dir/plain.err")"; fail=1; }
kill "$broker_pid"; wait "$broker_pid" 2>/dev/null
tls_broker
mosquitto_sub -h 127.0.0.1 -p "$port" --cafile "$dir/ca.crt" -t meters/tls/state -C 1 -W 90 > "$dir/tls.state" &
sub=$!; pids+=($sub)
wait "$sub"
grep -q '"dose_rate_uR_h":27' "$dir/tls.state" && grep -q "mqtt: connected" "$dir/plain.err" \
  && echo "ok   reconnects once TLS is served" || { echo "FAIL no TLS state: $(cat "$dir/plain.err")"; fail=1; }
kill "$mon" "$broker_pid"; wait "$mon" "$broker_pid" 2>/dev/null

err=$("$cli" monitor --port 100 --mqtt "mqtt://127.0.0.1:$port" --mqtt-password hunter2 2>&1 >/dev/null); rc=$?
check "password on the command line" 2 $rc
grep -q "KESTRION_MQTT_PASSWORD" <<<"$err" && echo "ok   hint given" || { echo "FAIL no hint: $err"; fail=1; }
"$cli" monitor --port 100 --mqtt "http://127.0.0.1" > /dev/null 2>&1; check "not an mqtt URL" 2 $?
"$cli" monitor --port 100 --mqtt "mqtt://127.0.0.1:$port" --mqtt-topic 'home/+/meter' > /dev/null 2>&1
check "a wildcard in the topic prefix" 2 $?
exit $fail
