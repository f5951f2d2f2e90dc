/*
 * Checks the parsing of typed numbers and the undoing of bad keystrokes in a number field. A text
 * is either a full number, an acceptable start of one, or bad, and the field restores its last
 * full number only in the bad case.
 */
#include "settings/numeric_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrion {
namespace {

TEST(NumericText, NumberForms) {
    struct Case { const char* text; std::optional<std::int64_t> value; };
    // A sign goes with decimal digits only, and $ or 0x with hex digits only. Too many digits give
    // the largest 64-bit value, so a later range check can reject it. The wide digit is no ASCII
    // digit and is refused.
    const Case cases[] = {
        {"45", 45}, {"007", 7}, {"+7", 7}, {"-5", -5}, {"$FF", 255}, {"$1f", 31}, {"0x80", 128}, {"0X80", 128},
        {"0", 0}, {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt},
        {"0x", std::nullopt}, {"1 2", std::nullopt}, {"-$5", std::nullopt}, {"+0x5", std::nullopt},
        {"12a", std::nullopt}, {"$g", std::nullopt}, {"--1", std::nullopt}, {"１", std::nullopt},
        {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber(c.text), c.value);
    }
    for (const char* start : {"", "+", "-", "$", "0x", "0X"}) EXPECT_TRUE(isNumberStart(start)) << start;
    for (const char* bad : {"x", "a", "$x", "0xg", " "}) EXPECT_FALSE(isNumberStart(bad)) << bad;
}

TEST(NumericText, BadKeystrokeIsUndoneToTheLastGoodTextAndCaret) {
    NumericText field("45");
    EXPECT_EQ(field.edited("$1F", 3).text, "$1F");
    const auto undone = field.edited("$1Fz", 4);
    EXPECT_EQ(undone.text, "$1F");
    EXPECT_EQ(undone.caret, 3);
    EXPECT_EQ(field.edited("-", 1).text, "-");  // unfinished, kept as typed
    // "-" was kept on screen but not remembered, so the undo goes back past it to "$1F".
    EXPECT_EQ(field.edited("-q", 2).text, "$1F");  // the unfinished text never became good
    // Clearing the field gives "0", which becomes the new good text, as the next undo shows.
    const auto cleared = field.edited("", 0);
    EXPECT_EQ(cleared.text, "0");
    EXPECT_EQ(field.edited("0k", 2).text, "0");
}

}  // namespace
}  // namespace kestrion
