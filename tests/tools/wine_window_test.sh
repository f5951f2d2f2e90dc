#!/usr/bin/env bash
# wine_window_test.sh DIR [SHOTS]: kestrion.exe and kestrion-monitor.exe from DIR under Wine,
# driven by mouse and keys as a user would, against the simulator that in_wine_prefix.sh
# put on COM5 (run inside it and an X server). With SHOTS, a screenshot of each window is
# kept there as windows.png and windows-monitor.png, and of each in English as windows-en.png
# and windows-monitor-en.png.
set -u
dir="$1"; shots="${2:-}"
. "$(dirname "$0")/check.sh"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null' EXIT

window_of() {
  local window=""
  for _ in $(seq 150); do
    window=$(xdotool search --name -- "$1" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  echo "$window"
}
# Waits until the simulator has received a line matching the pattern COUNT times.
received() {
  for _ in $(seq 100); do
    [ "$(grep -cx -- "$1" "$METER_RECORD" 2>/dev/null)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# "Старт" from the port list, by keys: the pointer is first put over the dose chart, which
# takes no focus, since with no window manager the keys go to the window under it.
press_start() {
  xdotool mousemove --window "$1" 550 300
  xdotool key Tab Tab space  # from the port list to the interval, to "Старт"
}

version=$(wine "$dir/kestrion-cli.exe" --version | tr -d '\r')
check "kestrion-cli.exe --version" kestrion-cli "${version%% *}"

wine "$dir/kestrion.exe" > /dev/null 2>&1 &
pid=$!
window=$(window_of '-=Kestrion=-')
check "the window opens" yes "$([ -n "$window" ] && echo yes)"
sleep 2
# A click below the items gives the port list the focus without picking one; End picks the
# last item, the simulator's COM5 (Wine may list COM1 above it).
xdotool mousemove --window "$window" 30 95 click 1
xdotool key End
received g 1; check "picking Port 5 sends g" 0 $?
sleep 2
[ -n "$shots" ] && import -window "$window" "$shots/windows.png"
# "Записать настройки в устройство" (the general settings panel at 5,510, the button at 230,195 in it)
xdotool mousemove --window "$window" 370 725 click 1
received s0450010020100050010020800050701023300031003900420011003835 1
check "the settings write reaches the meter whole" 0 $?
kill "$pid"; wait "$pid" 2>/dev/null; pid=""

# The monitor window starts on the port, interval and folder it remembers.
key='HKCU\Software\Kestrion\kestrion-monitor'
wine reg add "$key" /v port /t REG_SZ /d 'Port 5' /f > /dev/null 2>&1
wine reg add "$key" /v interval /t REG_DWORD /d 1 /f > /dev/null 2>&1
# Its day's file in the prefix: Wine's documents folder is the user's own home.
wine reg add "$key" /v recordFolder /t REG_SZ /d 'C:\Kestrion' /f > /dev/null 2>&1
before=$(grep -cx g "$METER_RECORD")
wine "$dir/kestrion-monitor.exe" > /dev/null 2>&1 &
pid=$!
window=$(window_of 'мониторинг')
check "the monitor window opens" yes "$([ -n "$window" ] && echo yes)"
sleep 2
press_start "$window"
received g $((before + 3)); check "the monitor takes readings" 0 $?
if [ -n "$shots" ]; then
  sleep 30
  import -window "$window" "$shots/windows-monitor.png"
fi
kill "$pid"; wait "$pid" 2>/dev/null; pid=""

# In English when asked: the option reaches both programs and their texts follow.
wine "$dir/kestrion.exe" --lang en > /dev/null 2>&1 &
pid=$!
window=$(window_of '-=Kestrion=-')
sleep 2
xdotool mousemove --window "$window" 30 95 click 1
xdotool key End
sleep 2
[ -n "$shots" ] && import -window "$window" "$shots/windows-en.png"
kill "$pid"; wait "$pid" 2>/dev/null; pid=""

# A port added after the window started (Wine tells no program of it) is there once the list
# opens: COM7 is the simulator again.
wine "$dir/kestrion-monitor.exe" > /dev/null 2>&1 &
pid=$!
window=$(window_of 'мониторинг')
sleep 2
ln -sfn "$(readlink "$WINEPREFIX/dosdevices/com5")" "$WINEPREFIX/dosdevices/com7"
before=$(grep -cx g "$METER_RECORD")
xdotool key alt+Down; sleep 1; xdotool key End Return; sleep 1  # the list opened, its last port
press_start "$window"
received g $((before + 2))
check "a port added later is listed as the list opens, and read" yes \
  "$([ -s "$WINEPREFIX/drive_c/Kestrion/$(date +%F) Port 7.csv" ] && echo yes)"
kill "$pid"; wait "$pid" 2>/dev/null; pid=""
rm -f "$WINEPREFIX/dosdevices/com7"
# As remembered before, read back: under load Wine's reg now and then leaves a value as it was,
# and the setup's test after this one finds the choice it made here.
for _ in 1 2 3; do
  wine reg add "$key" /v port /t REG_SZ /d 'Port 5' /f > /dev/null 2>&1
  wine reg query "$key" /v port 2>/dev/null | grep -q 'Port 5' && break
  sleep 0.5
done
KESTRION_LANG=en wine "$dir/kestrion-monitor.exe" > /dev/null 2>&1 &
pid=$!
window=$(window_of 'Kestrion — monitor')
check "the monitor window opens in English" yes "$([ -n "$window" ] && echo yes)"
if [ -n "$shots" ] && [ -n "$window" ]; then
  sleep 2
  press_start "$window"
  sleep 20
  import -window "$window" "$shots/windows-monitor-en.png"
fi
exit $fail
