# Shared by the command-line test scripts: check NAME EXPECTED ACTUAL, failures counted in $fail.
fail=0
check() {
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2] got [$3]"; fail=1; else echo "ok   $1"; fi
}
