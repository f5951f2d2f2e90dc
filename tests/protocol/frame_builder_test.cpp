/*
 * Checks frames made of a command letter, a payload and the payload's checksum as four upper-case
 * hex digits. Known frames fix the whole format, and a slow bitwise CRC confirms the checksum.
 */
#include "protocol/frame_builder.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// Bit-by-bit CRC-16/IBM-3740 as an independent reference for the table.
std::uint16_t bitwiseCrc(std::string_view data) {
    std::uint16_t crc = 0xFFFF;
    for (char c : data) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
        // A set top bit is shifted out and the polynomial 0x1021 is then applied; otherwise the
        // value is only shifted.
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
    return crc;
}

TEST(FrameBuilder, KnownFrames) {
    struct Case { char letter; std::string payload; std::string frame; };
    // With an empty payload the checksum is still the start value, hence FFFF. In a0730131057A the
    // payload is 0730131 and the checksum 057A.
    const Case cases[] = {
        {'t', "", "tFFFF"},
        {'a', "0730131", "a0730131057A"},
        {'t', "073015141226", "t073015141226E9BE"},
        {'s', "045001002010005001002080005070102330003100390042001100",
         "s0450010020100050010020800050701023300031003900420011003835"},
        {'a', "0730331", "a07303316B1A"},
        {'t', "231500311226", "t2315003112268136"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(buildFrame(c.letter, c.payload), c.frame);
    }
}

TEST(FrameBuilder, ChecksumValuesAndText) {
    // 0x29B1 is the published check value of this CRC for these nine digits.
    EXPECT_EQ(payloadChecksum("123456789"), 0x29B1);
    EXPECT_EQ(checksumText(0x29B1), "29B1");
    EXPECT_EQ(payloadChecksum(""), 0xFFFF);
    EXPECT_EQ(checksumText(payloadChecksum("07300000")), "0023");  // leading zeros kept
    EXPECT_EQ(checksumText(0x0000), "0000");
    EXPECT_EQ(checksumText(0x000A), "000A");
}

TEST(FrameBuilder, LetterIsNotCoveredByChecksum) {
    EXPECT_EQ(buildFrame('a', "0730131").substr(1), buildFrame('t', "0730131").substr(1));
}

TEST(FrameBuilder, TableMatchesBitwiseFormForEveryByte) {
    for (int b = 0; b < 256; ++b) {
        // As b runs through all values, it reaches each table entry once. The final zero carries
        // the result through one more step.
        const std::string data = {'7', static_cast<char>(b), '\0'};
        EXPECT_EQ(payloadChecksum(data), bitwiseCrc(data)) << b;
    }
}

}  // namespace
}  // namespace kestrion
