#!/usr/bin/env bash
# The offline verbs of kestrion-cli, as a user runs them.
set -u
cli="$1"
. "$(dirname "$0")/check.sh"
tab=$'\t'

# A device folder whose name is no UTF-8 still gives JSON.
odd=$(mktemp -d); mkdir "$odd/$(printf 'm\xffx')"; touch "$odd/$(printf 'm\xffx')/ttyUSB0"
out=$(KESTRION_DEV_DIR="$odd/$(printf 'm\xffx')" "$cli" ports --all --json); rc=$?
check "ports --all --json of an odd name" "0 1" "$rc $(python3 -c 'import json,sys; print(len(json.load(sys.stdin)))' <<<"$out")"
rm -rf "$odd"

# A mistake on the command line: the mistake, named, and where to read more; exit 2.
while IFS='|' read -r args said; do
  # shellcheck disable=SC2086
  err=$("$cli" $args 2>&1 >/dev/null); rc=$?
  check "usage: $args" "2 kestrion-cli: $said" "$rc $(head -1 <<<"$err")"
  check "usage: $args: then the help to read" 2 "$(wc -l <<<"$err")"
done <<'CASES'
stauts --port 1|unknown verb 'stauts'; did you mean status or stats?
frobnicate|unknown verb 'frobnicate'; the verbs are decode, frame, ports, doctor, send, status, settings, alarm, clock, monitor, stats, rises, measure
status --prot 100|unknown option --prot; did you mean --port?
monitor --port 1 --intreval 5|unknown option --intreval; did you mean --interval?
status --port COM5|--port takes a port's number: for COM5 write --port 5 (Port N is COMN), or --device COM5
status --port=/dev/ttyUSB0|--port takes a port's number, as 'kestrion-cli ports' lists them; name a device with --device /dev/ttyUSB0
status --port 0|--port: Value 0 not in range 1 to 254
CASES
# Values no table above can hold: an empty device path, and numbers that are no numbers.
header_only=$(mktemp --suffix=.csv); printf 'time,dose_rate_uR_h\n' > "$header_only"
for verb in doctor status "clock sync"; do
  # shellcheck disable=SC2086
  err=$("$cli" $verb --device "" 2>&1 >/dev/null); rc=$?
  check "$verb --device ''" "2 kestrion-cli: --device: --device takes a device path, not an empty one" "$rc $(head -1 <<<"$err")"
done
for value in nan inf -inf 1e999 0; do
  for verb in "rises $header_only" "monitor --port 1"; do
    # shellcheck disable=SC2086
    err=$("$cli" $verb --false-per-year "$value" 2>&1 >/dev/null); rc=$?
    check "$verb --false-per-year $value" "2 kestrion-cli: --false-per-year: --false-per-year takes a number from 0.001 to 100000" \
      "$rc $(head -1 <<<"$err")"
  done
done
rm -f "$header_only"
check "usage: the verb's help is named" "See 'kestrion-cli settings set --help'." \
  "$("$cli" settings set --port 1 2>&1 | tail -1)"

check "decode 5:" "settings/28${tab}5 µR/h" "$(printf '5:' | "$cli" decode)"
check "decode nothing" "" "$(printf 'OK' | "$cli" decode)"
check "decode escapes" "settings/28${tab}\\\\a\\x01 µR/h\\r\\n" "$(printf '\\a\001\r\n:' | "$cli" decode)"
tmp=$(mktemp); printf '7:' > "$tmp"
check "decode file" "settings/28${tab}7 µR/h" "$("$cli" decode "$tmp")"
check "frame" "a0730131057A" "$("$cli" frame a 0730131)"
check "frame raw empty" "tFFFF" "$("$cli" frame --raw t '')"
check "frame raw anything" "x1235BCE" "$("$cli" frame --raw x 123)"
# Frames the meter would ignore are refused, with the reason, and nothing on standard output.
for args in "x 123" "s 1" "a 073013" "t 23150031122x" "a 07301311"; do
  out=$("$cli" frame $args 2>"$tmp.err"); rc=$?
  check "frame $args refused" "2 " "$rc $out"
  grep -q "frame:" "$tmp.err" || { echo "FAIL frame $args: no reason given"; fail=1; }
done
rm -f "$tmp.err"

"$cli" --help >/dev/null; check "help exit" 0 $?
"$cli" decode --help >/dev/null; check "verb help exit" 0 $?
"$cli" bogus >/dev/null 2>&1; check "wrong verb exit" 2 $?
"$cli" frame ab 123 >/dev/null 2>&1; check "wrong letter exit" 2 $?
"$cli" decode /nonexistent/file >/dev/null 2>&1; check "missing file exit" 2 $?
# A file that exists but cannot be read is a failure with the file and the cause.
chmod 000 "$tmp"
if [ "$(id -u)" -eq 0 ]; then unreadable=(setpriv --reuid=nobody --regid=nogroup --clear-groups); else unreadable=(); fi
err=$("${unreadable[@]}" "$cli" decode "$tmp" 2>&1 >/dev/null); rc=$?
check "unreadable file" "1 kestrion-cli: $tmp: Permission denied" "$rc $err"
rm -f "$tmp"
check "error on stdout" "" "$("$cli" bogus 2>/dev/null)"
exit $fail
