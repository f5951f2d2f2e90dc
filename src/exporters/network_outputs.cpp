#include "exporters/network_outputs.h"

namespace kestrion {

// Each one's declaration; a new network output adds its line here.
OutputDeclaration metricsDeclaration();
OutputDeclaration mqttDeclaration();
OutputDeclaration influxDeclaration();
OutputDeclaration radmonDeclaration();
OutputDeclaration gmcmapDeclaration();
OutputDeclaration safecastDeclaration();
OutputDeclaration notifyDeclaration();

std::vector<OutputDeclaration> networkOutputs() {
    return {metricsDeclaration(), mqttDeclaration(),     influxDeclaration(),  radmonDeclaration(),
            gmcmapDeclaration(),  safecastDeclaration(), notifyDeclaration()};
}

}  // namespace kestrion
