#!/usr/bin/env bash
# kestrion-cli.exe under Wine, run by with_wine_meter.sh (COM5 is a kestrion-sim terminal).
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check.sh"
cli() { wine "$exe" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

out=$(cli status --port 5); rc=$?
check "status exit" 0 $rc
check "status threshold" "Alarm threshold: 45 µR/h" "$(grep '^Alarm threshold' <<<"$out")"

frame=$(cli frame t 231500311226)
check "frame" "t2315003112268136" "$frame"
cli send --port 5 "$frame" > /dev/null; check "send exit" 0 $?
out=$(cli status --port 5)
check "clock set" "Date: 31.12.26" "$(grep '^Date:' <<<"$out")"
case "$(grep '^Time:' <<<"$out")" in "Time: 23:15:0"*) echo "ok   clock time";; *) echo "FAIL clock time"; fail=1;; esac

cli status --port 6 > /dev/null 2>&1; check "missing port exit" 1 $?
# The doctor speaks of Windows: no Linux program, device or command.
out=$(cli doctor); rc=$?
check "doctor finds the meter" "0 1" "$rc $(grep -c '^- Port 5  .*: ' <<<"$out")"
check "doctor names nothing of Linux" 0 "$(grep -ciE 'brltty|ModemManager|ttyS|ttyUSB|dmesg|sudo' <<<"$out")"
if cli monitor --help | grep -q -- --influx-tag; then
  check "the help's example is a COM port" 1 "$(cli monitor --help | grep -c 'e.g. COM5')"
fi
# The port list asks SetupAPI what stands behind each port: Wine's COM5 is no USB adapter.
check "ports" 'Port 5	\\.\Com5' "$(cli ports | grep '^Port 5	')"

cli monitor --port 5 --interval 1 --count 2 --csv "$(winepath -w "$work/run.csv" 2>/dev/null)" > /dev/null
check "monitor exit" 0 $?
check "monitor rows" 3 "$(wc -l < "$work/run.csv")"
# Folders named in letters outside Wine's ANSI code page (1252 here), and with a space and an
# apostrophe: the recording, its JSON lines, a config file and stats all find them.
for folder in 'Иван\Записи' '数据' "Ivan's data"; do
  linux="$WINEPREFIX/drive_c/${folder//\\//}"
  mkdir -p "$linux"
  printf 'interval = 1\n' > "$linux/станция.conf"
  cli monitor --port 5 --config "C:\\$folder\\станция.conf" --count 2 --csv "C:\\$folder\\запись.csv" \
    --jsonl "C:\\$folder\\запись.jsonl" > /dev/null
  check "monitor into C:\\$folder" "0 3 2" "$? $(wc -l < "$linux/запись.csv") $(wc -l < "$linux/запись.jsonl")"
  cli stats "C:\\$folder\\запись.csv" > /dev/null; check "stats of C:\\$folder\\запись.csv" 0 $?
done
# A build without the network libraries refuses their options and says why.
if ! cli monitor --help | grep -q -- --mqtt; then
  err=$(cli monitor --port 5 --mqtt mqtt://localhost 2>&1 > /dev/null); rc=$?
  check "monitor --mqtt refused" 2 $rc
  check "monitor --mqtt says why" 1 "$(grep -c 'not part of this build' <<<"$err")"
fi

# Skipped here: a port held by another program. Wine does not enforce exclusive opens
# of devices (a share mode of 0 is not checked against other processes), so the case
# cannot fail or pass under Wine; the POSIX build tests it.
echo "skip held port (Wine does not enforce exclusive opens)"
exit $fail
