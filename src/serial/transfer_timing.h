#pragma once
// The port's time limits, the same on every platform: a write or read may take 10 ms per
// byte plus 10 ms, and a read ends after 10 ms without a byte.
#include <chrono>
#include <cstddef>

namespace kestrion {

inline constexpr auto kTimeoutPerByte = std::chrono::milliseconds(10);
inline constexpr auto kTimeoutConstant = std::chrono::milliseconds(10);
inline constexpr auto kReadGap = std::chrono::milliseconds(10);

constexpr std::chrono::milliseconds transferLimit(std::size_t bytes) {
    return kTimeoutPerByte * static_cast<long>(bytes) + kTimeoutConstant;
}

}  // namespace kestrion
