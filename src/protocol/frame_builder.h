#pragma once
// Command frames: command letter, payload, checksum text, back to back, nothing else.
// The checksum is CRC-16/IBM-3740 (poly 0x1021, init 0xFFFF, no reflection, no final XOR)
// over the payload bytes only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrion {

// Command letters, with their payload sizes in characters.
inline constexpr char kSettingsCommand = 's';
inline constexpr char kAlarmClockCommand = 'a';
inline constexpr char kClockCommand = 't';
inline constexpr std::size_t kSettingsPayloadSize = 54;
inline constexpr std::size_t kAlarmClockPayloadSize = 7;
inline constexpr std::size_t kClockPayloadSize = 12;

std::uint16_t payloadChecksum(std::string_view payload);

// Four upper-case hexadecimal digits, zero-padded: 0x0023 gives "0023".
std::string checksumText(std::uint16_t checksum);

// Neither checks nor changes the payload; keeping fields in their widths is the editors' job.
std::string buildFrame(char commandLetter, std::string_view payload);

}  // namespace kestrion
