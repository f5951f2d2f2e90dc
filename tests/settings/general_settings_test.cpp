#include "settings/general_settings.h"

#include <gtest/gtest.h>

#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

// Widths in order: ten settings of 3 digits, one of 1, one of 3, four of 4 and four of 1, so 30 +
// 1 + 3 + 16 + 4 = 54 characters.
constexpr char kStartUpPayload[] = "045001002010005001002080005070102330003100390042001100";

class GeneralSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { settings.startUp(); }

    // The captured value of setting N (1-based) as it stands in the payload.
    std::string atPayload(int setting) const { return settings.captured(setting - 1); }

    GeneralSettings settings;
};

TEST_F(GeneralSettingsTest, StartUpPayloadAndFrame) {
    EXPECT_EQ(settings.payload(), kStartUpPayload);
    EXPECT_EQ(settings.frame(), std::string("s") + kStartUpPayload + "3835");
}

TEST_F(GeneralSettingsTest, RangesAreInclusiveAndRejectionsKeepTheCapture) {
    struct Case { int setting; const char* typed; bool accepted; const char* captured; const char* shown; };
    const Case cases[] = {
        {1, "1", true, "001", "1"},        {1, "200", true, "200", "200"},   {1, "201", false, "045", "201"},
        {1, "0", false, "045", "0"},       {8, "0", true, "000", "0"},       {8, "255", true, "255", "255"},
        {8, "$FF", true, "255", "255"},    {8, "0x80", true, "128", "128"},  {8, "-5", false, "080", "-5"},
        {8, "007", true, "007", "7"},      {16, "4200", true, "4200", "4200"}, {16, "4201", false, "4200", "4201"},
        {13, "3200", false, "3000", "3200"}, {14, "3200", true, "3200", "3200"}, {2, "0", false, "001", "0"},
        {1, "4294967341", false, "045", "4294967341"},  // would wrap to 45 in 32 bits
        {1, "99999999999999999999999", false, "045", "99999999999999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + c.typed);
        settings.startUp();
        const auto result = settings.confirm(c.setting - 1, c.typed);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->outOfRange, !c.accepted);
        EXPECT_EQ(atPayload(c.setting), c.captured);
        EXPECT_EQ(result->fieldText, c.shown);
    }
}

TEST_F(GeneralSettingsTest, WarningsNameTheirRangeInEitherLanguage) {
    const struct {
        int index;
        const char* russian;
        const char* english;
    } cases[] = {
        {1, "Требуется значение в пределах 1..100", "A value within 1..100 is needed"},
        {12, "Требуется значение в пределах 2800..3100", "A value within 2800..3100 is needed"},
        {7, "Требуется значение в пределах 0..255", "A value within 0..255 is needed"},
    };
    for (const auto& c : cases) {
        const SettingRow& row = settingRows()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(cp1251ToUtf8(rangeWarning(row, Language::Russian)), c.russian);
        EXPECT_EQ(rangeWarning(row, Language::English), c.english);
    }
}

TEST_F(GeneralSettingsTest, UnfinishedNumbersConfirmNothing) {
    // An unfinished number gives no result at all, unlike an out-of-range one, which gives a
    // result with a warning.
    for (const char* t : {"-", "+", "$", "0x"}) EXPECT_FALSE(settings.confirm(0, t).has_value()) << t;
    EXPECT_EQ(settings.payload(), kStartUpPayload);
}

TEST_F(GeneralSettingsTest, ListAndBoxCodesLandAtTheirPayloadPositions) {
    struct Case { int setting; int position; std::size_t payloadAt; char code; };
    // Codes do not all start at the same value: position 2 of setting 18 is sent as '3', since its
    // codes start at 1, but position 3 of setting 19 is also '3', since its codes start at 0.
    const Case cases[] = {
        {18, 2, 52, '3'}, {19, 3, 53, '3'}, {19, 0, 53, '0'}, {11, 2, 31, '3'}, {20, 1, 54, '1'},
    };
    for (const auto& c : cases) {
        settings.pick(c.setting - 1, c.position);
        EXPECT_EQ(settings.payload()[c.payloadAt - 1], c.code) << c.setting;
    }
    // Index 16 is setting 17, which sits at payload position 51, index 50 in the string.
    settings.toggle(16, false);
    EXPECT_EQ(settings.payload()[50], '0');
    settings.toggle(16, true);
    EXPECT_EQ(settings.payload()[50], '1');
    EXPECT_EQ(settings.payload().size(), 54u);
}

TEST_F(GeneralSettingsTest, AcceptedWarningVoltageLandsInPositions39To42) {
    settings.confirm(13, "3200");
    EXPECT_EQ(settings.payload().substr(38, 4), "3200");
}

}  // namespace
}  // namespace kestrion
