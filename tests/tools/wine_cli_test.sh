#!/usr/bin/env bash
# kestrion-cli.exe under Wine, with Wine's COM5 linked to a kestrion-sim terminal.
set -u
exe="$1"; sim="$2"
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; wineserver -k 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
. "$(dirname "$0")/check.sh"
cli() { wine "$exe" "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

wineboot -i > /dev/null 2>&1
"$sim" --link "$work/meter" > /dev/null &
pid=$!
for _ in $(seq 50); do [ -L "$work/meter" ] && break; sleep 0.05; done
ln -sfn "$(readlink "$work/meter")" "$WINEPREFIX/dosdevices/com5"

out=$(cli status --port 5); rc=$?
check "status exit" 0 $rc
check "status threshold" "Порог тревоги: 45 мкР/ч" "$(grep '^Порог тревоги' <<<"$out")"

frame=$(cli frame t 231500311226)
check "frame" "t2315003112268136" "$frame"
cli send --port 5 "$frame" > /dev/null; check "send exit" 0 $?
out=$(cli status --port 5)
check "clock set" "Дата: 31.12.26" "$(grep '^Дата:' <<<"$out")"
case "$(grep '^Время:' <<<"$out")" in "Время: 23:15:0"*) echo "ok   clock time";; *) echo "FAIL clock time"; fail=1;; esac

cli status --port 6 > /dev/null 2>&1; check "missing port exit" 1 $?

# Skipped here: a port held by another program. Wine does not enforce exclusive opens
# of devices (a share mode of 0 is not checked against other processes), so the case
# cannot fail or pass under Wine; the POSIX build tests it.
echo "skip held port (Wine does not enforce exclusive opens)"
exit $fail
