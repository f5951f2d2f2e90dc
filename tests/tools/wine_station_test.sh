#!/usr/bin/env bash
# kestrion-cli.exe monitor's network outputs under Wine, run by in_wine_prefix.sh (COM5 is a
# kestrion-sim terminal): /metrics scraped from Linux, uploads and an alert received by the
# stand-in services, and states received by a local mosquitto; then HTTPS and mqtts:// checked
# against Windows' certificate store, refused until the test's CA is trusted in the prefix,
# and again once Windows lists it as not to be trusted.
set -u
exe="$1"
here="$(dirname "$0")"
. "$here/stand_ins.sh"
. "$here/check.sh"
mosquitto_sub -h 127.0.0.1 -p "$mqtt" -t 'kestrion/+/state' -C 2 -W 120 > "$work/states" &
sub=$!
printf 's3cret pw\n' > "$work/radmon.pw"

wine "$exe" monitor --port 5 --interval 1 --count 40 --listen "127.0.0.1:$metrics" --mqtt "mqtt://127.0.0.1:$mqtt" \
  --upload radmon --upload-url "radmon=$url" --upload-every 2 --radmon-user meter \
  --radmon-password-file "$(winepath -w "$work/radmon.pw")" --notify "$url/alerts" --notify-above 1 \
  > "$work/out" 2> "$work/err" &
mon=$!
scraped=""
for _ in $(seq 300); do
  scraped=$(curl -sf "http://127.0.0.1:$metrics/metrics") && grep -q '^kestrion_up 1' <<<"$scraped" && break
  sleep 0.1
done
check "/metrics scraped from Linux" 1 "$(grep -c '^kestrion_dose_rate_microroentgen_per_hour [0-9]' <<<"$scraped")"
wait "$sub"
check "MQTT states received" 2 "$(grep -c '"dose_rate_uR_h":[0-9]' "$work/states")"
for _ in $(seq 300); do grep -q radmon.php "$work/maps.log" 2>/dev/null && grep -q /alerts "$work/maps.log" && break; sleep 0.1; done
kill -INT "$mon" 2>/dev/null; wait "$mon"
check "an upload received" 1 "$(grep -m1 -c '"path": "/radmon.php?function=submit&user=meter&password=s3cret%20pw&value=' "$work/maps.log")"
check "an alert received" 1 "$(grep -m1 -c '"path": "/alerts"' "$work/maps.log")"
check "the password shown nowhere" 0 "$(grep -c s3cret "$work/out" "$work/err" | awk -F: '{s+=$2} END {print s}')"
[ "$fail" = 0 ] || { echo "its standard error:"; cat "$work/err"; }

# A CA of the test's own, a server certificate from it for 127.0.0.1, and the CA as Windows
# keeps a certificate of a store (a trusted root, or one not to be trusted): a registry value
# holding it as its property 32.
(cd "$work" && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 -subj /CN=KestrionTestCA \
  && openssl req -newkey rsa:2048 -nodes -keyout tls.key -out tls.csr -subj /CN=127.0.0.1 \
  && printf 'subjectAltName=IP:127.0.0.1\n' > san \
  && openssl x509 -req -in tls.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out tls.crt -days 2 -extfile san) > /dev/null 2>&1
for store in Root Disallowed; do
  python3 - "$work/ca.crt" "$store" > "$work/$store.reg" <<'PY'
import hashlib, ssl, struct, sys
der = ssl.PEM_cert_to_DER_cert(open(sys.argv[1]).read())
blob = struct.pack("<III", 32, 1, len(der)) + der
print("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\SystemCertificates\\%s\\Certificates\\%s]\n"
      "\"Blob\"=hex:%s" % (sys.argv[2], hashlib.sha1(der).hexdigest().upper(), ",".join("%02x" % b for b in blob)))
PY
done
python3 "$here/fake_services.py" "$work/tls.log" "$work/tls.replies" "$work/tls.port" "$work/tls.crt" "$work/tls.key" &
pids+=($!)
mqtts=$(free_port)
printf '%s\n' "listener $mqtts 127.0.0.1" "allow_anonymous true" "persistence false" "user $(id -un)" \
  "certfile $work/tls.crt" "keyfile $work/tls.key" > "$work/tls.conf"
mosquitto -c "$work/tls.conf" > "$work/tls-broker.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/tls.port" ] && mosquitto_pub -h 127.0.0.1 -p "$mqtts" --cafile "$work/ca.crt" -t probe -m x 2>/dev/null && break
  sleep 0.1
done
mosquitto_sub -h 127.0.0.1 -p "$mqtts" --cafile "$work/ca.crt" -t 'kestrion/+/state' > "$work/tls-states" &
pids+=($!)
sleep 0.3
secure() {  # broker host; the run's standard error
  wine "$exe" monitor --port 5 --interval 1 --count 2 --notify "https://127.0.0.1:$(cat "$work/tls.port")/alerts" \
    --notify-above 1 --mqtt "mqtts://$1:$mqtts" 2>&1 > /dev/null | tr -d '\r'
}
err=$(secure 127.0.0.1)
check "HTTPS refused before the CA is trusted" 0 "$( (cat "$work/tls.log" 2>/dev/null || true) | wc -l)"
check "HTTPS refusal told" 1 "$(grep -c 'certificate is not trusted' <<<"$err")"
check "mqtts refused before the CA is trusted" 0 "$(wc -l < "$work/tls-states")"
check "mqtts refusal told" 1 "$(grep -c 'certificate verify failed' <<<"$err")"
wine regedit /S "$(winepath -w "$work/Root.reg")"
secure 127.0.0.1 > /dev/null
check "HTTPS accepted with the CA trusted" 1 "$(grep -c '"path": "/alerts"' "$work/tls.log")"
check "mqtts accepted with the CA trusted" 2 "$(wc -l < "$work/tls-states")"
err=$(secure localhost)  # a name the broker's certificate does not hold
check "mqtts checks the broker's name" 2 "$(wc -l < "$work/tls-states")"
check "and says so" 1 "$(grep -c 'certificate verify failed' <<<"$err")"
wine regedit /S "$(winepath -w "$work/Disallowed.reg")"
alerts=$(grep -c '"path": "/alerts"' "$work/tls.log")
err=$(secure 127.0.0.1)
check "HTTPS refused with the CA disallowed" "$alerts 1" \
  "$(grep -c '"path": "/alerts"' "$work/tls.log") $(grep -c 'certificate is not trusted' <<<"$err")"
check "mqtts refused with the CA disallowed" "2 1" "$(wc -l < "$work/tls-states") $(grep -c 'certificate verify failed' <<<"$err")"
# A CA file of its own, in a folder named in letters outside the ANSI code page.
mkdir -p "$WINEPREFIX/drive_c/Иван"
cp "$work/ca.crt" "$WINEPREFIX/drive_c/Иван/удостоверяющий центр.crt"
wine "$exe" monitor --port 5 --interval 1 --count 2 --mqtt "mqtts://127.0.0.1:$mqtts" \
  --mqtt-ca 'C:\Иван\удостоверяющий центр.crt' > /dev/null 2>&1
check "mqtts with a CA file in C:\\Иван" 4 "$(wc -l < "$work/tls-states")"
exit $fail
