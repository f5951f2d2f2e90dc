/*
 * Checks how a complete meter reply is turned into settings, alarm values and a clock reading. The
 * tests start from a sample reply, replace single fields and build it up again, so that a bad
 * value can be tried inside an otherwise complete reply. A bad field makes only its own value
 * unknown, while an incomplete reply yields nothing.
 */
#include "settings/meter_values.h"

#include <gtest/gtest.h>

#include "../protocol/sample_reply.h"

namespace kestrion {
namespace {

// Field numbers count from 1. The changes are made before completeReply builds the whole reply, so
// the altered fields are part of what it completes.
std::string replyWith(std::initializer_list<std::pair<int, std::string>> changes) {
    auto fields = sampleFields();
    for (const auto& [number, text] : changes) fields[static_cast<std::size_t>(number - 1)] = text;
    return completeReply(fields);
}

TEST(MeterValues, SettingsInThePayloadsWidthsAndCodes) {
    const auto values = readMeterValues(completeReply());
    ASSERT_TRUE(values);
    // The sample reply's fields 1, 21-31, 48, 47, 49, 50, 52-55, in payload order.
    const char* expected[] = {"045", "001", "002", "010", "005", "001", "002", "080", "005", "070",
                              "2",   "023", "3000", "3100", "3900", "4200", "1", "3", "0", "1"};
    for (int i = 0; i < kSettingCount; ++i) EXPECT_EQ(values->settings[static_cast<std::size_t>(i)], expected[i]) << i;
}

TEST(MeterValues, AFieldThatIsNoValidValueIsUnknown) {
    struct Case { int field; std::string text; int setting; std::optional<std::string> captured; };
    // Values are padded to payload width, so "0" in field 27 becomes "000". Signs are refused
    // here, though typed numbers may carry them. Fields 48 and 47 fill settings 12 and 13, in
    // reverse of their order in the reply.
    const Case cases[] = {
        {1, "200", 0, "200"},   {1, "201", 0, std::nullopt},  {1, "0", 0, std::nullopt},
        {1, "4x", 0, std::nullopt}, {1, "", 0, std::nullopt}, {1, "+45", 0, std::nullopt},
        {1, "99999999999999999999999", 0, std::nullopt},
        {27, "0", 7, "000"},    {27, "255", 7, "255"},        {27, "256", 7, std::nullopt},
        {30, "3", 10, "3"},     {30, "0", 10, std::nullopt},  {30, "33", 10, std::nullopt},
        {48, "2800", 12, "2800"}, {48, "2799", 12, std::nullopt},
        {47, "3300", 13, "3300"}, {52, "0", 16, "0"},         {52, "2", 16, std::nullopt},
        {54, "0", 18, "0"},     {54, "3", 18, "3"},           {54, "4", 18, std::nullopt},
        {53, "0", 17, std::nullopt},  // the alarm signal's codes start at 1
        {55, "1", 19, "1"},     {55, "2", 19, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto values = readMeterValues(replyWith({{c.field, c.text}}));
        // The reply as a whole must still be readable, even when the changed field is not.
        ASSERT_TRUE(values);
        EXPECT_EQ(values->settings[static_cast<std::size_t>(c.setting)], c.captured) << c.field << " '" << c.text << "'";
    }
}

TEST(MeterValues, AlarmClockAndClock) {
    // Fields 8 to 10 are hour, minute and second, and 11 to 13 are day, month and year. The
    // two-digit year 26 is read as 2026.
    const auto values = readMeterValues(replyWith({{8, "23"}, {9, "59"}, {10, "07"}, {11, "31"}, {12, "12"}, {13, "26"}}));
    ASSERT_TRUE(values);
    // The alarm fields were not changed, so these values come from the sample reply.
    EXPECT_EQ(values->alarmTime, "0730");
    EXPECT_EQ(values->alarmMode, "2");
    EXPECT_EQ(values->alarmSignal, "3");
    EXPECT_EQ(values->alarmOn, "1");
    ASSERT_TRUE(values->clock);
    EXPECT_EQ(values->clock->time.hour, 23);
    EXPECT_EQ(values->clock->time.second, 7);
    EXPECT_EQ(values->clock->date.day, 31);
    EXPECT_EQ(values->clock->date.year, 2026);

    // Each of these fields is bad in its own way: 24 is no hour, 4 and 2 are outside their codes,
    // and x is no number.
    const auto broken = readMeterValues(replyWith({{16, "24"}, {18, "4"}, {19, "x"}, {20, "2"}, {8, "7"}}));
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->alarmTime);
    EXPECT_FALSE(broken->alarmMode);
    EXPECT_FALSE(broken->alarmSignal);
    EXPECT_FALSE(broken->alarmOn);
    EXPECT_FALSE(broken->clock);  // a one-digit hour is no clock reading
    // One impossible part, here day 32, discards the whole clock reading rather than leaving it
    // half filled.
    EXPECT_FALSE(readMeterValues(replyWith({{8, "23"}, {11, "32"}}))->clock);
}

TEST(MeterValues, OnlyACompleteReplyTells) {
    EXPECT_FALSE(readMeterValues(joinFields(sampleFields())));  // short of 233 bytes
    // The right length is not enough: 233 bytes without the reply's structure are refused too.
    EXPECT_FALSE(readMeterValues(std::string(233, 'x')));
}

}  // namespace
}  // namespace kestrion
