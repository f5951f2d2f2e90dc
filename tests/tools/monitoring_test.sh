#!/usr/bin/env bash
# The shipped monitoring files against a real Prometheus: the alert rules pass promtool's
# checks and their own unit tests, load into a server that scrapes two simulated meters, and
# every query of the Grafana dashboard returns a series for each meter.
set -u
cli="$1"; sim="$2"; files="$3"
. "$(dirname "$0")/fixture.sh"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

out=$(promtool check rules "$files/kestrion-alerts.yml" 2>&1)
check "promtool check rules" "0" "$?"
check "and finds nothing to say" 0 "$(grep -vc -e '^Checking' -e 'SUCCESS' <<<"$out")"
promtool test rules "$files/kestrion-alerts.test.yml" > "$dir/rules.out" 2>&1; rc=$?
check "promtool test rules" 0 $rc
[ $rc -eq 0 ] || cat "$dir/rules.out"

# The dashboard's dose over a day, for a meter that gave readings only in its last hour at
# 0.27 µSv/h (its last value stands in /metrics meanwhile, beside kestrion_up 0): 0.27 µSv,
# not a day at that rate.
python3 - "$files/kestrion-dashboard.json" > "$dir/dose.test.yml" <<'PY'
import json, sys
panel = next(p for p in json.load(open(sys.argv[1]))["panels"] if p["title"] == "Dose over the time range")
expr = panel["targets"][0]["expr"]
for name, value in [("$__interval_ms", "60000"), ("$__interval", "1m"), ("$__range", "1d"), ("$instance", "home:9632")]:
    expr = expr.replace(name, value)
print(json.dumps({"evaluation_interval": "1m", "tests": [{
    "interval": "1m",
    "input_series": [
        {"series": 'kestrion_up{job="kestrion", instance="home:9632"}', "values": "0x1380 1x59"},
        {"series": 'kestrion_dose_rate_microsievert_per_hour{job="kestrion", instance="home:9632"}', "values": "0.27x1439"}],
    "promql_expr_test": [{"expr": f"round({expr}, 0.0001)", "eval_time": "1d",
                          "exp_samples": [{"labels": '{instance="home:9632", job="kestrion"}', "value": 0.27}]}]}]}))
PY
promtool test rules "$dir/dose.test.yml" > "$dir/dose.out" 2>&1; rc=$?
check "the dashboard's dose counts only time with readings" 0 $rc
[ $rc -eq 0 ] || cat "$dir/dose.out"

ports=()
for n in 100 101; do
  "$sim" --link "$dir/ttyUSB$((n - 100))" --background $((n - 73)) > /dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -L "$dir/ttyUSB$((n - 100))" ] && break; sleep 0.05; done
  port=$(free_port); ports+=("$port")
  "$cli" monitor --port "$n" --interval 1 --listen "127.0.0.1:$port" > /dev/null 2>&1 &
  pids+=($!)
done
pport=$(free_port)
cp "$files/kestrion-alerts.yml" "$dir/"
cat > "$dir/prometheus.yml" <<YML
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files: [kestrion-alerts.yml]
scrape_configs:
  - job_name: kestrion
    static_configs:
      - targets: ["127.0.0.1:${ports[0]}", "127.0.0.1:${ports[1]}"]
YML
prometheus --config.file="$dir/prometheus.yml" --storage.tsdb.path="$dir/tsdb" \
  --web.listen-address="127.0.0.1:$pport" > "$dir/prometheus.log" 2>&1 &
pids+=($!)

# Every panel's query, with the dashboard's variables set as Grafana would: both meters, a
# time range of a minute. Each must give a series for each meter.
python3 - "$files/kestrion-dashboard.json" "$pport" "127.0.0.1:${ports[0]}" "127.0.0.1:${ports[1]}" <<'PY'
import json, sys, time, urllib.parse, urllib.request
dashboard, port, meters = sys.argv[1], sys.argv[2], sys.argv[3:]
def query(path, **params):
    url = f"http://127.0.0.1:{port}/api/v1/{path}?" + urllib.parse.urlencode(params, doseq=True)
    try:
        return json.load(urllib.request.urlopen(url, timeout=5))["data"]
    except Exception:
        return None
def instances(data):
    return sorted({series["metric"].get("instance") for series in (data or {}).get("result", [])})
panels = json.load(open(dashboard))["panels"]
targets = [(p["title"], t["expr"]) for p in panels for t in p["targets"]]
variables = {"$instance": "|".join(meters), "$__range": "1m", "$__interval_ms": "1000", "$__interval": "1s",
             "$__rate_interval": "5s"}
deadline = time.time() + 60
failed = True
while time.time() < deadline:
    got = {}
    for title, expr in targets:
        for name in sorted(variables, key=len, reverse=True):
            expr = expr.replace(name, variables[name])
        got[(title, expr)] = instances(query("query", query=expr))
    failed = [key for key, found in got.items() if found != sorted(meters)]
    if not failed:
        break
    time.sleep(1)
for (title, expr), found in got.items():
    print(("FAIL" if (title, expr) in failed else "ok  ") + f" dashboard {title}: {expr} -> {found}")
# The meter variable, as Grafana fills it.
found = query("label/instance/values", **{"match[]": "kestrion_up"})
print(("ok  " if sorted(found or []) == sorted(meters) else "FAIL") + f" the instance variable's values: {found}")
rules = query("rules")
names = sorted(r["name"] for g in (rules or {}).get("groups", []) for r in g["rules"])
print(("ok  " if len(names) == 9 else "FAIL") + f" the server loaded the rules: {names}")
sys.exit(1 if failed or sorted(found or []) != sorted(meters) or len(names) != 9 else 0)
PY
check "every dashboard query has a series for each meter" 0 $?
exit $fail
