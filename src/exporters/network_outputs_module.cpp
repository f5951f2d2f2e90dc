// The network outputs as a library of their own, which kestrion-cli loads for monitor alone:
// their HTTP, TLS and MQTT libraries take milliseconds to load, which every other verb paid.
#include "exporters/network_outputs.h"

extern "C" __attribute__((visibility("default"))) void
kestrionNetworkOutputs(std::vector<kestrion::OutputDeclaration>& outputs) {
    outputs = kestrion::networkOutputs();
}
