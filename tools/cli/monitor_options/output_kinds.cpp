#include "cli/monitor_options/output_kinds.h"

namespace kestrion::cli {

// Debian ships neither libmosquitto nor cpp-httplib's compiled part for MinGW, so the
// Windows cross build has only the files.
#ifdef KESTRION_NETWORK_OUTPUTS
const char* const kOutputsLeftOut = "";
#else
const char* const kOutputsLeftOut = "--listen, --mqtt, --influx, --upload and --notify are not part of this build "
                                    "(no network libraries for it); use the Linux build";
#endif

std::vector<std::unique_ptr<OutputKind>> outputKinds() {
    std::vector<std::unique_ptr<OutputKind>> kinds;
    kinds.push_back(recordFilesKind());
#ifdef KESTRION_NETWORK_OUTPUTS
    kinds.push_back(metricsServerKind());
    kinds.push_back(mqttKind());
    kinds.push_back(influxKind());
    kinds.push_back(mapUploadsKind());
    kinds.push_back(notifyKind());
#endif
    return kinds;
}

}  // namespace kestrion::cli
