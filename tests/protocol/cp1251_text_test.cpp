/*
 * Checks the CP1251 conversion in both directions. Where iconv is available, each of the 256 byte
 * values is compared with its result; elsewhere the fixed examples and the round trip of the upper
 * half remain.
 */
#include "protocol/cp1251_text.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#endif

namespace kestrion {
namespace {

#ifndef _WIN32
// glibc's converter is the independent reference for every byte.
std::string iconvToUtf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    // This text equals no converted byte, so an absent converter fails the test instead of passing
    // unnoticed.
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const auto rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) return "\xEF\xBF\xBD";  // undefined in CP1251
    // outLeft counts the unused bytes: a two-byte letter leaves 6 of 8, so 2 are returned. Going
    // by length also keeps byte 0.
    return std::string(out, sizeof out - outLeft);
}

TEST(Cp1251Text, EveryByteMatchesIconv) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(cp1251ToUtf8(std::string(1, static_cast<char>(b))), iconvToUtf8(static_cast<unsigned char>(b)));
    }
}
#endif

TEST(Cp1251Text, UndefinedByteBecomesReplacementCharacterAndNothingIsDropped) {
    EXPECT_EQ(cp1251ToUtf8("a\x98z"), "a\xEF\xBF\xBDz");
    // The explicit length keeps the leading zero byte, at which a plain literal would end.
    EXPECT_EQ(cp1251ToUtf8(std::string("\0\x01", 2)), std::string("\0\x01", 2));
}

TEST(Cp1251Text, LiteralsRoundTrip) {
    constexpr auto text = "Внимание! Ёё №1 мкР/ч"_cp1251;
    EXPECT_EQ(text.size(), 21u);  // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xC2);  // В
    EXPECT_EQ(static_cast<unsigned char>(text[13]), 0xB9);  // №
    EXPECT_EQ(cp1251ToUtf8(text), "Внимание! Ёё №1 мкР/ч");
    EXPECT_EQ(""_cp1251, "");
}

TEST(Cp1251Text, EveryDefinedUpperByteRoundTripsThroughUnicode) {
    for (int b = 0x80; b < 0x100; ++b) {
        // 0x98 has no character in CP1251, so there is nothing to encode back.
        if (b == 0x98) continue;
        SCOPED_TRACE(b);
        EXPECT_EQ(detail::encodeCodePoint(cp1251ToCodePoint(static_cast<unsigned char>(b))), b);
    }
}

}  // namespace
}  // namespace kestrion
