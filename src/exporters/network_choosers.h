#pragma once
// Made by kestrion-output-texts (scripts/update-generated) from the outputs' declarations:
// how the command line chooses each network output, for a build without them to name.
#define KESTRION_NETWORK_CHOOSERS "--listen, --mqtt, --influx, --upload, --notify, --telegram-chat and --matrix-room"
