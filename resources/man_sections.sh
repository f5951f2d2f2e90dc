#!/bin/sh
# Sections of kestrion-cli's manual page beyond its --help, for help2man --include: each
# verb's own options, the exit status and the files. Usage: man_sections.sh KESTRION-CLI
set -eu
cli="$1"
# Text as roff shows it unchanged: backslashes escaped, no line taken for a request or, by
# help2man, for a section ("[Option Group: port]") or a place to insert at ("/a/path/"); the
# files below are escaped so by hand.
verbatim() { sed -e 's/\\/\\e/g' -e "s/^\([.'[/]\)/\\\\\&\1/"; }
echo "[VERBS]"
echo "Each verb's own options, as \"kestrion-cli VERB --help\" prints them. The options of"
echo "monitor are also the keys of its --config file (/etc/kestrion/monitor.conf), without the dashes."
for verb in decode frame ports doctor send status settings alarm clock monitor stats; do
  echo ".SS $verb"
  echo ".nf"
  "$cli" "$verb" --help | verbatim
  echo ".fi"
done
cat <<'TEXT'
[EXIT STATUS]
.TP
0
Done.
.TP
1
The meter or the port let us down (no port, no answer, a reply cut short, a write not read
back), or, for ports, doctor and stats, nothing was found.
.TP
2
The command line is wrong; nothing was sent to the meter.
[FILES]
.TP
\&/etc/kestrion/monitor.conf
The options of the kestrion-monitor service (monitor --config).
.TP
\&/lib/systemd/system/kestrion-monitor.service
The service, which runs "kestrion-cli monitor --config /etc/kestrion/monitor.conf".
.TP
\&/var/lib/kestrion/
Where the service may write its recordings.
.TP
\&/usr/share/kestrion/monitoring/
Prometheus alert rules, their tests and a Grafana dashboard.
TEXT
