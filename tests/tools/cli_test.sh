#!/usr/bin/env bash
# The offline verbs of kestrion-cli, as a user runs them.
set -u
cli="$1"
. "$(dirname "$0")/check.sh"
tab=$'\t'

check "decode 5:" "settings/28${tab}5 мкР/ч" "$(printf '5:' | "$cli" decode)"
check "decode nothing" "" "$(printf 'OK' | "$cli" decode)"
check "decode escapes" "settings/28${tab}\\\\a\\x01 мкР/ч\\r\\n" "$(printf '\\a\001\r\n:' | "$cli" decode)"
tmp=$(mktemp); printf '7:' > "$tmp"
check "decode file" "settings/28${tab}7 мкР/ч" "$("$cli" decode "$tmp")"
rm -f "$tmp"
check "frame" "a0730131057A" "$("$cli" frame a 0730131)"
check "frame empty" "tFFFF" "$("$cli" frame t '')"

"$cli" --help >/dev/null; check "help exit" 0 $?
"$cli" decode --help >/dev/null; check "verb help exit" 0 $?
"$cli" bogus >/dev/null 2>&1; check "wrong verb exit" 2 $?
"$cli" frame ab 123 >/dev/null 2>&1; check "wrong letter exit" 2 $?
"$cli" decode /nonexistent/file >/dev/null 2>&1; check "missing file exit" 2 $?
check "error on stdout" "" "$("$cli" bogus 2>/dev/null)"
exit $fail
