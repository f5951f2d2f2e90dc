#pragma once
// Texts travel as Windows-1251 bytes, one character per byte. These helpers are the
// only place where they meet Unicode: the program's own Russian literals are written
// in UTF-8 in the source and turned into Windows-1251 at compile time, and device
// texts are turned into UTF-8 only when they are shown.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrion {

// Unicode code points of the bytes 0x80..0xFF; 0 marks the one byte Windows-1251 leaves undefined (0x98).
inline constexpr std::array<char32_t, 128> kCp1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The Unicode code point of one Windows-1251 byte; U+FFFD for the undefined 0x98.
constexpr char32_t cp1251ToCodePoint(unsigned char byte) {
    if (byte < 0x80) return byte;
    const char32_t cp = kCp1251Upper[byte - 0x80];
    return cp == 0 ? char32_t{0xFFFD} : cp;
}

std::string cp1251ToUtf8(std::string_view cp1251);

namespace detail {

// Holds a UTF-8 string literal as a template argument, so it can be re-encoded at compile time.
template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    constexpr Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

template <std::size_t N>
struct Cp1251Bytes {
    std::array<char, N> bytes{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes.data(), size}; }
};

constexpr unsigned char encodeCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kCp1251Upper.size(); ++i) {
        if (kCp1251Upper[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    throw "character has no Windows-1251 byte";  // a compile error in a constant expression
}

template <Utf8Literal S>
consteval auto encodeCp1251() {
    constexpr std::size_t n = sizeof(S.bytes);
    Cp1251Bytes<n> out;
    for (std::size_t i = 0; i + 1 < n;) {
        const auto b0 = static_cast<unsigned char>(S.bytes[i]);
        char32_t cp;
        std::size_t len;
        if (b0 < 0x80) { cp = b0; len = 1; }
        else if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; len = 2; }
        else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; len = 3; }
        else throw "literal is not UTF-8 of the Basic Multilingual Plane";
        for (std::size_t k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(S.bytes[i + k]) & 0x3F);
        }
        out.bytes[out.size++] = static_cast<char>(encodeCodePoint(cp));
        i += len;
    }
    return out;
}

template <Utf8Literal S>
inline constexpr auto kCp1251Storage = encodeCp1251<S>();

}  // namespace detail

// "текст"_cp1251: the literal's Windows-1251 bytes, made at compile time.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp1251() {
    return detail::kCp1251Storage<S>.view();
}

}  // namespace kestrion
