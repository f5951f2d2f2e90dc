#!/usr/bin/env bash
# screen_fit_test.sh BUILD: both windows on a laptop's 1366×768 screen at 125 % and 150 %,
# each under its own Xvfb: the window lies wholly on the screen, so its title bar and every
# control can be reached.
set -u
build="$1"
. "$(dirname "$0")/check.sh"
devices=$(mktemp -d)  # no meter: the windows must fit all the same
trap 'rm -rf "$devices"' EXIT

on_screen() {  # scale program title
  xvfb-run -a -s "-screen 0 1366x768x24" env QT_SCALE_FACTOR="$1" KESTRION_DEV_DIR="$devices" bash -c '
    "$0" 2> /dev/null &
    program=$!
    for _ in $(seq 100); do
      window=$(xdotool search --onlyvisible --name -- "$1" 2> /dev/null | head -1)
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] && sleep 0.5 && eval "$(xdotool getwindowgeometry --shell "$window")" \
      && echo "$((X >= 0 && Y >= 0 && X + WIDTH <= 1366 && Y + HEIGHT <= 768)) ${WIDTH}x${HEIGHT}+$X+$Y"
    kill $program' "$build/$2" "$3"
}

for scale in 1.25 1.5; do
  for program in kestrion:-=Kestrion=- kestrion-monitor:мониторинг; do
    placed=$(on_screen "$scale" "${program%%:*}" "${program#*:}")
    check "${program%%:*} at $scale on 1366x768 (placed ${placed#* })" 1 "${placed%% *}"
  done
done
exit $fail
