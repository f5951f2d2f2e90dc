#!/usr/bin/env bash
# wine_setup_test.sh SETUP OLDER-SETUP: the Windows setup under Wine, run inside
# in_wine_prefix.sh --meter (and an X server): a silent install over an older version, what
# it registers, the installed programs against the simulator, and a silent uninstall that
# leaves nothing of ours behind but the user's own settings; one by hand that asks whether they
# go too; then the same per user.
set -u
setup="$1"; older="$2"
here=$(dirname "$0")
. "$here/check.sh"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrion'
version=$(sed -n 's/.*-\([0-9.]*\)-windows-x86_64-setup\.exe$/\1/p' <<<"$setup")
# Asked again when empty: under load Wine's reg now and then answers a query with nothing.
reg_value() {
  local value=""
  for _ in 1 2 3; do
    value=$(wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}')
    [ -z "$value" ] || break
    sleep 0.5
  done
  echo "$value"
}
kestrion_entries() {
  for root in HKLM HKCU; do wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null; done |
    tr -d '\r' | grep -c 'DisplayName.*REG_SZ.*Kestrion$'
}
# The uninstaller copies itself away and returns at once: wait for its work to be done.
uninstalled() {
  for _ in $(seq 150); do [ -e "$1" ] || return 0; sleep 0.2; done
  return 1
}

# The wizard speaks the system's language: Russian, or English on an English system.
for lang in ru_RU.UTF-8:Установка en_US.UTF-8:Setup; do
  LANG=${lang%%:*} LC_ALL=${lang%%:*} wine "$setup" > /dev/null 2>&1 &
  title=""
  for _ in $(seq 100); do
    title=$(xdotool search --onlyvisible --name 'Kestrion' getwindowname 2>/dev/null | head -1) && [ -n "$title" ] && break
    sleep 0.2
  done
  check "the wizard in ${lang%%:*}" 1 "$(grep -c -- "${lang#*:}" <<<"$title")"
  wineserver -k; wait 2>/dev/null
done

folder="$WINEPREFIX/drive_c/KestrionTest"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
wine "$older" /S '/D=C:\KestrionTest'; check "older version installs" 0 $?
check "older version registered" "$(sed -n 's/.*-\([0-9.]*\)-windows-x86_64-setup\.exe$/\1/p' <<<"$older")" \
  "$(reg_value "HKLM\\$uninstall_key" DisplayVersion)"
wine "$setup" /S '/D=C:\KestrionTest'; check "installs over it" 0 $?
check "one entry in the uninstall list" 1 "$(kestrion_entries)"
for value in "DisplayVersion=$version" "Publisher=Kestrion" 'InstallLocation=C:\KestrionTest' \
             'DisplayIcon=C:\KestrionTest\kestrion.exe,0'; do
  check "uninstall entry ${value%%=*}" "${value#*=}" "$(reg_value "HKLM\\$uninstall_key" "${value%%=*}")"
done
case "$(reg_value "HKLM\\$uninstall_key" EstimatedSize)" in 0x[1-9a-f]*) echo "ok   estimated size";; *) echo "FAIL estimated size"; fail=1;; esac
for link in "Kestrion.lnk" "Kestrion — мониторинг.lnk"; do
  check "Start menu: $link" yes "$([ -s "$menu/$link" ] && echo yes)"
done
installed=$(wine "$folder/kestrion-cli.exe" --version | tr -d '\r')
check "the installed kestrion-cli.exe answers" "kestrion-cli $version" "${installed% (*}"
"$here/wine_window_test.sh" "$folder" || fail=1

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
wine reg add "$run_key" /v "Kestrion monitor" /d "\"$(winepath -w "$folder")\\kestrion-monitor.exe\" --at-login" /f > /dev/null 2>&1
at_login() { wine reg query "$run_key" /v "Kestrion monitor" 2>/dev/null | grep -c -- --at-login; }
check "start at login set up" 1 "$(at_login)"
wine "$folder/uninstall.exe" /S  # as an administrator types it
uninstalled "$folder"; check "the folder is gone" 0 $?
check "no start at login left" 0 "$(at_login)"
check "no uninstall entry" 0 "$(kestrion_entries)"
for link in "Kestrion.lnk" "Kestrion — мониторинг.lnk"; do
  check "Start menu without $link" no "$([ -e "$menu/$link" ] && echo yes || echo no)"
done
check "the monitor's choices stay" "Port 5" "$(reg_value 'HKCU\Software\Kestrion\kestrion-monitor' port)"

# Waits until COUNT windows of the uninstaller are shown, and points at the newest: with no
# window manager, keys go to the window under the pointer.
windows() {
  local shown
  for _ in $(seq 100); do
    shown=$(xdotool search --onlyvisible --name 'Kestrion .* Uninstall' 2>/dev/null)
    if [ "$(grep -c . <<<"$shown")" -eq "$1" ]; then
      [ "$1" -eq 0 ] || xdotool mousemove --window "$(tail -1 <<<"$shown")" 20 20
      return 0
    fi
    sleep 0.2
  done
  echo "FAIL $1 uninstaller windows"; fail=1
}
# Uninstalled by hand, it asks whether the monitor's choices and saved secrets go too: "No"
# (the default, Return) keeps them, "Yes" removes them.
for answer in Return:kept y:removed; do
  wine "$setup" /S '/D=C:\KestrionTest'
  wine reg add 'HKCU\Software\Kestrion\kestrion-monitor' /v port /t REG_SZ /d 'Port 5' /f > /dev/null 2>&1
  wine "$folder/uninstall.exe" > /dev/null 2>&1 &
  windows 1; sleep 1
  xdotool key Return  # "Uninstall"
  windows 2; sleep 0.5  # the question, in a window of the same name
  xdotool key "${answer%%:*}"
  uninstalled "$folder"; sleep 1
  xdotool key Return  # "Close"
  windows 0
  left=$(wine reg query 'HKCU\Software\Kestrion\kestrion-monitor' /v port 2>/dev/null | tr -d '\r' | grep -c 'Port 5')
  check "uninstalled by hand, the monitor's choices are ${answer#*:}" "$([ "${answer#*:}" = kept ] && echo 1 || echo 0)" "$left"
done

# Per user: no elevation, the user's own programs folder, Start menu and uninstall list.
wine "$setup" /S /CurrentUser; check "installs per user" 0 $?
user_folder="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Kestrion"
check "into the user's programs" yes "$([ -x "$user_folder/kestrion.exe" ] && echo yes)"
check "registered for the user" "$version" "$(reg_value "HKCU\\$uninstall_key" DisplayVersion)"
# As "Apps and features" does it, silently.
quiet=$(reg_value "HKCU\\$uninstall_key" QuietUninstallString)
check "the quiet uninstall command" '\uninstall.exe" /CurrentUser /S' "${quiet##*Kestrion}"
wine "$user_folder/uninstall.exe" /CurrentUser /S
uninstalled "$user_folder"; check "per user: the folder is gone" 0 $?
check "per user: no uninstall entry" 0 "$(kestrion_entries)"
exit $fail
