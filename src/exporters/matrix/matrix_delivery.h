#pragma once
// An alert as a Matrix client sends it: a text message to a room by the client-server API.
#include <string>

#include "exporters/alerts/alert_output.h"

namespace kestrion {

// `homeserver`: its URL, with any path of it. `room`: the room's ID ("!abc:example.org").
// Each alert of one delivery has a transaction ID of its own, begun with `runId`, so that a
// homeserver takes a repeated request as the same message.
AlertDelivery matrixDelivery(const std::string& homeserver, const std::string& token, const std::string& room,
                             const std::string& runId);

// Whether `token` is printable ASCII without spaces, as an access token is: nothing in it can
// end its header line.
bool isPlainToken(const std::string& token);

// Whether `room` is a room's ID: "!", a local part and ":server", without spaces.
bool isMatrixRoomId(const std::string& room);

}  // namespace kestrion
