#!/usr/bin/env bash
# screen_fit_test.sh BUILD: both windows on a laptop's 1366×768 and 1280×720 screens at 100 %,
# 125 % and 150 %, in Russian and English, each under its own Xvfb: the window lies wholly on
# the screen, so its title bar and every control can be reached.
set -u
build="$1"
. "$(dirname "$0")/check.sh"
devices=$(mktemp -d)  # no meter: the windows must fit all the same
trap 'rm -rf "$devices"' EXIT

on_screen() {  # screen scale language program title
  local width=${1%x*} height=${1#*x}
  shift
  xvfb-run -a -s "-screen 0 ${width}x${height}x24" env QT_SCALE_FACTOR="$1" KESTRION_LANG="$2" KESTRION_DEV_DIR="$devices" \
    W="$width" H="$height" bash -c '
    "$0" 2> /dev/null &
    program=$!
    for _ in $(seq 100); do
      window=$(xdotool search --onlyvisible --name -- "$1" 2> /dev/null | head -1)
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] && sleep 0.5 && eval "$(xdotool getwindowgeometry --shell "$window")" \
      && echo "$((X >= 0 && Y >= 0 && X + WIDTH <= W && Y + HEIGHT <= H)) ${WIDTH}x${HEIGHT}+$X+$Y"
    kill $program' "$build/$3" "$4"
}

for screen in 1366x768 1280x720; do
  for scale in 1 1.25 1.5; do
    for language in ru en; do
      for program in kestrion:-=Kestrion=- kestrion-monitor:Kestrion; do
        placed=$(on_screen "$screen" "$scale" "$language" "${program%%:*}" "${program#*:}")
        check "${program%%:*} in $language at $scale on $screen (placed ${placed#* })" 1 "${placed%% *}"
      done
    done
  done
done
exit $fail
