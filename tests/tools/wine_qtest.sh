#!/usr/bin/env bash
# wine_qtest.sh EXE [ARG...]: a Qt Test suite built for Windows, under Wine. Qt Test on
# Windows logs to the debugger unless it is given a file, so the log goes through one.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine "$@" -o "$log,txt"
rc=$?
tr -d '\r' < "$log"
exit $rc
