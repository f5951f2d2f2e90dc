// What a client sends, read as a request head: never a crash, and a complete head lies
// within what was sent and within the bound.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exporters/metrics/http_request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sent(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t kLimit = 256;
    const kestrion::RequestHead head = kestrion::readRequestHead(sent, kLimit);
    if (head.verdict == kestrion::RequestHead::Verdict::Complete) {
        if (head.length > size || head.length > kLimit) std::abort();
        if (head.target.data() < sent.data() || head.target.data() + head.target.size() > sent.data() + head.length) std::abort();
    }
    return 0;
}
