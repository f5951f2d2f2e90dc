// Any bytes from the port: the decoder never fails, makes at most 46 updates, and every
// text it makes stays valid once converted for the screen.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/cp1251_text.h"
#include "protocol/status_decoder.h"

namespace {

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto updates = kestrion::decodeStatusReply(reply);
    if (updates.size() > 46) std::abort();
    for (const auto& u : updates) {
        if (!validUtf8(kestrion::cp1251ToUtf8(u.text))) std::abort();
    }
    (void)kestrion::isCompleteStatusReply(reply);
    return 0;
}
