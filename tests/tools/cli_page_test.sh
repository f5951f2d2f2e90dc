#!/usr/bin/env bash
# The station's own page on --listen: the page and its files with the usual headers, what
# it reads agreeing with /metrics, nothing from elsewhere, and no secret in any answer with
# every secret set.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
steady_meter_and_port
# Every secret, to servers that are not there: they must show nowhere.
printf 'mqtt-secret-1\n' > "$dir/mqtt.pw"; printf 'influx-secret-2\n' > "$dir/influx.token"
printf 'radmon-secret-3\n' > "$dir/radmon.pw"; printf 'safecast-secret-4\n' > "$dir/safecast.key"
printf 'http://127.0.0.1:9/private-topic-5\n' > "$dir/notify.url"
"$cli" monitor --port 100 --interval 1 --listen "127.0.0.1:$port" --csv "$dir/r.csv" \
  --mqtt mqtt://127.0.0.1:9 --mqtt-user meter --mqtt-password-file "$dir/mqtt.pw" \
  --influx "http://127.0.0.1:9/write?db=k" --influx-token-file "$dir/influx.token" \
  --upload radmon --radmon-user station --radmon-password-file "$dir/radmon.pw" \
  --upload safecast --safecast-key-file "$dir/safecast.key" --latitude 50 --longitude 8 \
  --upload-url radmon=http://127.0.0.1:9/ --upload-url safecast=http://127.0.0.1:9/ \
  --notify-file "$dir/notify.url" > /dev/null 2> "$dir/mon.err" &
pids+=($!)
python3 - "$port" "$dir" <<'PY'
import json, sys, time, urllib.request
port, folder = sys.argv[1], sys.argv[2]
base = f"http://127.0.0.1:{port}"
fail = 0
def check(name, ok, got=""):
    global fail
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {got}"))
    fail |= not ok
def get(path):
    r = urllib.request.urlopen(base + path, timeout=5)
    return r.status, dict(r.headers), r.read().decode()
now = None
for _ in range(50):
    try:
        now = json.loads(get("/api/now")[2])
        if now["reading"]: break
    except Exception:
        pass
    time.sleep(0.2)
check("/api/now has the reading", now and now["reading"] and now["reading"]["dose_rate_uR_h"] == 27, now)
metrics = get("/metrics")[2]
check("the same dose rate as /metrics", "kestrion_dose_rate_microroentgen_per_hour 27\n" in metrics)
status, headers, page = get("/")
check("the page", status == 200 and headers["Content-Type"].startswith("text/html") and "/page.js" in page, status)
check("its policy", headers.get("Content-Security-Policy", "").startswith("default-src 'self'"), headers)
for name in ("X-Content-Type-Options", "Referrer-Policy", "X-Frame-Options"):
    check("header " + name, name in headers, headers)
sizes = sum(len(get(p)[2].encode()) for p in ("/", "/page.css", "/page.js", "/icon.svg"))
check(f"the page with its files is under 100 KB ({sizes} bytes)", sizes < 100_000)
check("no address elsewhere in the page", all("http" not in get(p)[2] for p in ("/", "/page.css")) and
      "http://" not in get("/page.js")[2].replace("http://www.w3.org/2000/svg", ""))
check("no form or action", "<form" not in page)
history = json.loads(get("/api/history")[2])
check("the chart's points", len(history["points"]) >= 1, history)
answers = "".join(get(p)[2] for p in ("/", "/page.css", "/page.js", "/api/now", "/api/history", "/metrics"))
for secret in ("mqtt-secret-1", "influx-secret-2", "radmon-secret-3", "safecast-secret-4", "private-topic-5"):
    check("no " + secret + " in any answer", secret not in answers)
sys.exit(fail)
PY
check "the page's checks" 0 $?
exit $fail
