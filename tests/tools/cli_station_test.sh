#!/usr/bin/env bash
# kestrion-cli monitor as a station runs it: options from a config file, a meter named by
# its /dev/serial/by-id link that comes back as another terminal, and logs that rotate.
set -u
cli="$1"; sim="$2"
. "$(dirname "$0")/fixture.sh"
mkdir -p "$dir/serial/by-id"
by_id="$dir/serial/by-id/usb-Kestrion_Meter_0001-if00-port0"
# A simulator on a fresh terminal, linked as ttyUSB<N> and by its stable name, as udev does.
plug() {
  "$sim" --link "$dir/ttyUSB$1" --background 27 > /dev/null &
  sim_pid=$!
  pids+=($sim_pid)
  for _ in $(seq 50); do [ -L "$dir/ttyUSB$1" ] && break; sleep 0.05; done
  ln -sfn "$(readlink "$dir/ttyUSB$1")" "$by_id"
}
unplug() { kill "$sim_pid"; wait "$sim_pid" 2>/dev/null; rm -f "$by_id" "$dir"/ttyUSB*; }
rows() { tail -n +2 "$1" | wc -l; }
plug 0

# The stable name is shown, and the doctor recommends it.
check "ports --all shows the by-id name" "$by_id" \
  "$("$cli" ports --all --json | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["by_id"][0])')"
"$cli" doctor | grep -qF -- "use --device $by_id"; check "doctor recommends the by-id name" 0 $?

# The shipped config file shows every option the monitor takes, and takes no option it
# would refuse (the secrets, which stay in files).
shipped="$(dirname "$0")/../../resources/station/monitor.conf"
check "monitor.conf shows every option" "" "$(comm -3 \
  <("$cli" monitor --help | grep -v 'Not taken' | grep -o '^ *--[a-z-]*' | sed 's/^ *--//' | grep -vx config | sort) \
  <(grep -o '^#[a-z-]* =' "$shipped" | sed 's/^#//; s/ =$//' | sort -u))"

# A config file; the command line wins over it.
cat > "$dir/monitor.conf" <<CONF
# a station
device = $by_id
interval = 1
count = 3
csv = "$dir/conf.csv"
CONF
"$cli" monitor --config "$dir/monitor.conf" > /dev/null 2>&1; check "run from a config file" 0 $?
check "config rows" 3 "$(rows "$dir/conf.csv")"
"$cli" monitor --config "$dir/monitor.conf" --count 1 > /dev/null 2>&1
check "the command line wins" 4 "$(rows "$dir/conf.csv")"
"$cli" monitor --config "$dir/monitor.conf" --port 100 --count 1 > /dev/null 2>&1
check "--port on the command line wins over device in the file" 0 $?
for case in "intervall = 3|3: unknown key intervall; did you mean interval?" "interval = 0|3: interval: " \
            "interval = fast|3: interval: 'fast' is not a whole number" \
            "false-per-year = often|3: false-per-year: 'often' is not a number" \
            "jsonll = x.jsonl|3: unknown key jsonll; did you mean jsonl?" \
            "just words|3: not key = value (the line begins with just)" \
            "interval = 3\ninterval = 4|4: interval again (first on line 3)" \
            "port = 100\ndevice = /dev/null|4: device and port (line 3) name the meter twice" \
            "radmon-password = hunter2|3: radmon-password: a secret is not taken in $dir/bad.conf:3; use radmon-password-file"; do
  printf '# bad\n\n%b\n' "${case%%|*}" > "$dir/bad.conf"
  err=$("$cli" monitor --port 100 --config "$dir/bad.conf" 2>&1 > /dev/null); rc=$?
  check "config '${case%%|*}' exit" 2 $rc
  case "$err" in *"$dir/bad.conf:${case#*|}"*) echo "ok   config '${case%%|*}' names file, line and key";;
                 *) echo "FAIL config '${case%%|*}': $err"; fail=1;; esac
done
"$cli" monitor --config "$dir/bad.conf" 2>&1 | grep -q hunter2; check "the secret in the file is not shown" 1 $?

# Comments after values, a byte order mark, and keys that may repeat.
printf '\xEF\xBB\xBFdevice = %s   # the meter\ninterval = 1\ncount = 1 # one\ncsv = "%s"\t# the recording\n' \
  "$by_id" "$dir/inline #1.csv" > "$dir/inline.conf"
"$cli" monitor --config "$dir/inline.conf" > /dev/null 2>&1; check "comments after values" 0 $?
check "the quoted name keeps its '#'" 1 "$(rows "$dir/inline #1.csv" 2>/dev/null)"
printf 'port = 100\nupload = radmon\nupload = gmcmap\ngmcmap-account = 1\ngmcmap-counter = 2\n' > "$dir/two.conf"
err=$("$cli" monitor --config "$dir/two.conf" 2>&1 > /dev/null)
check "upload may repeat, and each stays" "kestrion-cli: monitor: --upload radmon needs --radmon-user" "$err"

# What is no config file is refused at once, and a huge line is not echoed.
head -c 2097152 /dev/zero | tr '\0' a > "$dir/big.conf"
head -c 500000 /dev/zero | tr '\0' a > "$dir/line.conf"
for case in "/dev/zero|/dev/zero: not a regular file" \
            "$dir/big.conf|$dir/big.conf: larger than 1 MiB" "$dir/line.conf|$dir/line.conf:1: not key = value"; do
  err=$(timeout 10 "$cli" monitor --config "${case%%|*}" 2>&1 > /dev/null); rc=$?
  check "config ${case%%|*} exit" 2 $rc
  case "$err" in *"${case#*|}"*) [ ${#err} -lt 300 ] && echo "ok   config ${case%%|*}: ${err:0:100}";;
                 *) echo "FAIL config ${case%%|*}: ${err:0:300}"; fail=1;; esac
done

# Re-plugged as another ttyUSB: the by-id name is resolved again at every reading. The CSV
# moved away meanwhile (logrotate without copytruncate), then a SIGHUP.
"$cli" monitor --device "$by_id" --interval 1 --count 12 --csv "$dir/s.csv" > "$dir/s.out" 2> "$dir/s.err" &
mon=$!
sleep 2.5
mv "$dir/s.csv" "$dir/s.csv.1"
sleep 1
unplug
sleep 2.5
plug 1
sleep 2
kill -HUP "$mon"
wait "$mon"; check "the monitor outlives a re-plug, a move and SIGHUP" 0 $?
missed=$(sed -n 's/.*taken, \([0-9]*\) missed$/\1/p' "$dir/s.out")
before=$(rows "$dir/s.csv.1"); after=$(rows "$dir/s.csv")
[ "$missed" -ge 1 ] && [ $((before + after + missed)) -eq 12 ] && [ "$(tail -1 "$dir/s.csv" | cut -d, -f2)" = 27 ] \
  && echo "ok   re-plug and move: $before rows before, $after after, $missed missed" \
  || { echo "FAIL re-plug and move: $before rows before, $after after, $missed missed"; fail=1; }
check "both files start with the header" "time time" "$(head -1 "$dir/s.csv.1" | cut -d, -f1) $(head -1 "$dir/s.csv" | cut -d, -f1)"
# Each reading taken is one row, in one file or the other. (Not told by the rows' times: a
# reading delayed past a second's turn shares its second with the next, under load.)
taken=$(sed -n 's/.*; \([0-9]*\) taken, [0-9]* missed$/\1/p' "$dir/s.out")
check "no row twice" "$taken" "$((before + after))"
grep -q "readings are back" "$dir/s.err"; check "the return is told" 0 $?
exit $fail
