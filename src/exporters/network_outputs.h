#pragma once
// The station's outputs that need the network libraries (HTTP, TLS, MQTT), in the order they
// open: linked into a program, or loaded the first time it asks (kestrion-cli on Linux).
#include <vector>

#include "exporters/output_declaration.h"

namespace kestrion {

std::vector<OutputDeclaration> networkOutputs();

}  // namespace kestrion
