/*
 * Builds a command frame as text: the letter, the payload as given, then four hex digits of a CRC
 * taken over the payload alone. The CRC works a byte at a time from a table computed at compile
 * time.
 */
#include "protocol/frame_builder.h"

#include <array>

namespace kestrion {
namespace {

constexpr std::uint16_t kPolynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Bits shifted above bit 15 pile up in w but are never tested; the cast to 16 bits drops
        // them.
        unsigned w = 0;
        unsigned s = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            w = ((w ^ s) & 0x8000) ? (w << 1) ^ kPolynomial : w << 1;
            s <<= 1;
        }
        table[i] = static_cast<std::uint16_t>(w);
    }
    return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint16_t payloadChecksum(std::string_view payload) {
    std::uint16_t crc = 0xFFFF;
    for (const char c : payload) {
        // With the start value 0xFFFF, a first byte of 0x01 picks entry 0xFE.
        const auto index = ((crc >> 8) ^ static_cast<unsigned char>(c)) & 0xFF;
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTable[index]);
    }
    return crc;
}

std::string checksumText(std::uint16_t checksum) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[checksum & 0xF];
        checksum = static_cast<std::uint16_t>(checksum >> 4);
    }
    return text;
}

// An empty payload leaves the start value untouched, so letter 's' gives "sFFFF".
std::string buildFrame(char commandLetter, std::string_view payload) {
    std::string frame(1, commandLetter);
    frame += payload;
    frame += checksumText(payloadChecksum(payload));
    return frame;
}

}  // namespace kestrion
