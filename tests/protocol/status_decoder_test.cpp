/*
 * Feeds colon-separated replies to decodeStatusReply() and compares the display updates it
 * returns, each a target and a CP1251 text. The helpers name the targets and turn the texts into
 * UTF-8, and most cases change a single field of the 57-field sample reply. The tests go from the
 * whole sample, through the rules for single fields, to replies that are cut short, have trailing
 * bytes or hold arbitrary data.
 */
#include "protocol/status_decoder.h"

#include <gtest/gtest.h>

#include <map>

#include "protocol/cp1251_text.h"
#include "sample_reply.h"

namespace kestrion {
namespace {

using D = Display;

std::string join(const std::vector<std::string>& fields) { return joinFields(fields); }

// Decoded texts by target name, in UTF-8.
std::map<std::string, std::string> decodeToMap(std::string_view reply) {
    std::map<std::string, std::string> out;
    // A second update for the same target would overwrite the first, and the map loses the order.
    // The test of the order therefore works on the list itself.
    for (const auto& u : decodeStatusReply(reply)) out[displayTargetName(u.target)] = cp1251ToUtf8(u.text);
    return out;
}

// Field numbers start at 1 and must stay within the sample's 57, as the index is not checked. "<no
// update>" tells a target that was left alone from one that was given an empty text.
std::string decodeOne(int fieldNumber, const std::string& value, const std::string& target) {
    auto fields = sampleFields();
    fields[static_cast<std::size_t>(fieldNumber - 1)] = value;
    const auto decoded = decodeToMap(join(fields));
    const auto it = decoded.find(target);
    return it == decoded.end() ? "<no update>" : it->second;
}

TEST(StatusDecoder, CompleteReplyGivesAll46UpdatesInFieldOrder) {
    const auto updates = decodeStatusReply(join(sampleFields()));
    std::vector<std::string> names;
    for (const auto& u : updates) names.push_back(displayTargetName(u.target));
    // 57 fields give 46 updates because some displays join several: 2-3 and 4-5 for the alarms,
    // 8-10 and 11-13 for time and date, 16-17 for the alarm clock, 40-42 and 43-45 for the
    // climate. That saves 1+1+2+2+1+2+2 = 11.
    const std::vector<std::string> expected = {
        "settings/28", "alarms/0", "alarms/1", "alarms/2", "alarms/3", "time-date/0", "time-date/1",
        "time-date/2", "time-date/3", "alarm-clock/0", "alarm-clock/1", "alarm-clock/2", "alarm-clock/3",
        "settings/0", "settings/1", "settings/2", "settings/3", "settings/4", "settings/5", "settings/6",
        "settings/7", "settings/8", "settings/9", "settings/10", "background", "settings/11", "settings/12",
        "settings/13", "settings/14", "settings/15", "total-pulses", "partial-pulses", "climate/0", "climate/1",
        "settings/16", "settings/17", "settings/18", "settings/19", "settings/20", "settings/21", "settings/22",
        "settings/23", "settings/24", "settings/25", "settings/26", "settings/27"};
    EXPECT_EQ(names, expected);
}

TEST(StatusDecoder, CompleteReplyTexts) {
    const auto m = decodeToMap(join(sampleFields()));
    const std::map<std::string, std::string> expected = {
        {"settings/28", "45 мкР/ч"}, {"alarms/0", "14:05"}, {"alarms/1", "01.02"}, {"alarms/2", "120 мкР/ч"},
        {"alarms/3", "3"}, {"time-date/0", "7:05:09"}, {"time-date/1", "01.02.24"}, {"time-date/2", "пятница"},
        {"time-date/3", "3"}, {"alarm-clock/0", "07:30"}, {"alarm-clock/1", "однократно"},
        {"alarm-clock/2", "звук+вибро"}, {"alarm-clock/3", "включен"}, {"settings/0", "1 мин"},
        {"settings/1", "2 мин"}, {"settings/2", "10 мин"}, {"settings/3", "5 мин"}, {"settings/4", "1 мин"},
        {"settings/5", "2 с"}, {"settings/6", "80"}, {"settings/7", "5 мин"}, {"settings/8", "70"},
        {"settings/9", "66%"}, {"settings/10", "23 с"}, {"background", "15 мкР/ч"}, {"settings/11", "18"},
        {"settings/12", "45 мкР/ч"}, {"settings/13", "14 мкР/ч"}, {"settings/14", "13 мкР/ч"},
        {"settings/15", "40 мкР/ч"}, {"total-pulses", "1234567 импульса(ов),"},
        {"partial-pulses", "12345 импульса(ов)"}, {"climate/0", "21/19/24"}, {"climate/1", "745/740/752"},
        {"settings/16", "4100 мВ"}, {"settings/17", "3100 мВ"}, {"settings/18", "3000 мВ"},
        {"settings/19", "3900 мВ"}, {"settings/20", "4200 мВ"}, {"settings/21", "12"},
        {"settings/22", "включено"}, {"settings/23", "звук+вибро"}, {"settings/24", "0"},
        {"settings/25", "500 мА"}, {"settings/26", "1523 МБ"}, {"settings/27", "1910 МБ"}};
    // Comparing whole maps also catches a target that should not be there.
    EXPECT_EQ(m, expected);
}

TEST(StatusDecoder, FieldRules) {
    struct Case { int field; std::string value; std::string target; std::string shown; };
    // The charge current follows 400 × n + 100 mA: 1 gives 500, -1 gives -300 and 2x, read as 2,
    // gives 900. An empty field or a leading space counts as 0 and gives 100. The 20-digit cases
    // do not fit in 64 bits, yet must come out exact. For the flashlight, the 33% shown for 1
    // contains a 3, which is itself a key, so a replacement must not be replaced again.
    const Case cases[] = {
        // unit suffix: position, empty field, and long numbers keeping every digit
        {32, "15", "background", "15 мкР/ч"},
        {32, "12345", "background", "12345 мкР/ч"},
        {32, "123456", "background", "123456 мкР/ч"},
        {32, "", "background", "<no update>"},
        {1, "200", "settings/28", "200 мкР/ч"},
        {6, "1500", "alarms/2", "1500 мкР/ч"},
        {6, "12a45", "alarms/2", "12a мкР/ч45"},  // not a number: the unit goes at its usual place
        {38, "0", "total-pulses", "0 импульса(ов),"},
        {39, "0", "partial-pulses", "0 импульса(ов)"},
        {56, "32000", "settings/26", "32000 МБ"},
        // value maps
        {14, "3", "time-date/2", "среда"},
        {14, "0", "time-date/2", "0"},
        {14, "8", "time-date/2", "8"},
        {14, "", "time-date/2", ""},
        {18, "3", "alarm-clock/1", "по рабочим"},
        {18, "", "alarm-clock/1", ""},
        {20, "0", "alarm-clock/3", "выключен"},
        {20, "2", "alarm-clock/3", "2"},
        {52, "0", "settings/22", "выключено"},
        {54, "0", "settings/24", "0"},
        {54, "2", "settings/24", "вибро"},
        {53, "12", "settings/23", "звуквибро"},  // every occurrence is replaced
        // flashlight: suffix first, then the map in its order
        {30, "1", "settings/9", "33%"},
        {30, "2", "settings/9", "66%"},
        {30, "3", "settings/9", "99%"},
        {30, "0", "settings/9", "0%"},
        {30, "", "settings/9", "<no update>"},
        // charge current
        {55, "1", "settings/25", "500 мА"},
        {55, "0", "settings/25", "100 мА"},
        {55, "", "settings/25", "100 мА"},
        {55, "-1", "settings/25", "-300 мА"},
        {55, "2x", "settings/25", "900 мА"},
        {55, " 1", "settings/25", "100 мА"},
        {55, "+3", "settings/25", "1300 мА"},
        {55, "-0", "settings/25", "100 мА"},
        {55, "99999999999999999999", "settings/25", "39999999999999999999700 мА"},
        {55, "-99999999999999999999", "settings/25", "-39999999999999999999500 мА"},
        // joined displays keep empty parts
        {10, "", "time-date/0", "7:05:"},
        {13, "", "time-date/1", "01.02."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " '" + c.value + "'");
        // The other fields keep their sample values, so an empty field 10 leaves "7:05:" from
        // fields 8 and 9.
        EXPECT_EQ(decodeOne(c.field, c.value, c.target), c.shown);
    }
}

TEST(StatusDecoder, ShortAndEmptyReplies) {
    struct Case { std::string reply; std::vector<std::string> targets; };
    // A field counts only once its closing colon has arrived, so "5" shows nothing and "5:" shows
    // field 1. Alarm 0 joins fields 2 and 3 and appears only with the colon after field 3.
    const Case cases[] = {
        {"", {}},
        {"OK", {}},
        {"5", {}},
        {"5:", {"settings/28"}},
        {"5:14", {"settings/28"}},            // text after the last ':' is dropped
        {"5:14:", {"settings/28"}},           // a join needs its last part
        {"5:14:05:", {"settings/28", "alarms/0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        std::vector<std::string> names;
        for (const auto& u : decodeStatusReply(c.reply)) names.push_back(displayTargetName(u.target));
        EXPECT_EQ(names, c.targets);
    }
    // at() throws if there is no update, which fails the test instead of reading past the end.
    EXPECT_EQ(cp1251ToUtf8(decodeStatusReply("5:").at(0).text), "5 мкР/ч");
}

TEST(StatusDecoder, ReplyCutAfterAField) {
    const auto fields = sampleFields();
    // 40 fields without a final ':' : fields 1 to 39 shown, the climate panel untouched
    const auto forty = join({fields.begin(), fields.begin() + 40});
    const auto m = decodeToMap(forty);
    EXPECT_EQ(m.count("partial-pulses"), 1u);
    EXPECT_EQ(m.count("climate/0"), 0u);
    // ends with the ':' after field 9: alarms complete, no device time yet
    const auto nine = decodeToMap(join({fields.begin(), fields.begin() + 9}) + ":");
    EXPECT_EQ(nine.count("alarms/3"), 1u);
    EXPECT_EQ(nine.count("time-date/0"), 0u);
    // ends with the ':' after field 30: settings 0..9 and 28 only
    std::vector<std::string> names;
    for (const auto& u : decodeStatusReply(join({fields.begin(), fields.begin() + 30}) + ":")) {
        if (u.target.display == D::Settings) names.push_back(std::to_string(u.target.point));
    }
    // Point 28 leads because it shows field 1; points 0 to 9 show fields 21 to 30.
    EXPECT_EQ(names, (std::vector<std::string>{"28", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST(StatusDecoder, Field57KeepsTrailingBytes) {
    auto fields = sampleFields();
    struct Case { std::string last; std::string shown; };
    // The last field has no closing colon and runs to the end of the reply, further colons
    // included. The unit goes after the number and before whatever follows it.
    const Case cases[] = {
        {"1910\r\n", "1910 МБ\r\n"},
        {"1910:7", "1910 МБ:7"},
        {"32000", "32000 МБ"},
        {"", "<no update>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(decodeOne(57, c.last, "settings/27"), c.shown);
    }
}

TEST(StatusDecoder, AnyBytesNeverFail) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Tries prefixes of 0, 17, 34 and so on up to 255 bytes, so the data also ends at many
    // different places.
    for (std::size_t len = 0; len <= all.size(); len += 17) {
        EXPECT_NO_THROW(decodeStatusReply(all.substr(0, len)));
    }
    std::string colons(300, ':');
    // The first 56 colons close fields 1 to 56, all empty. Field 57 takes the other 244 as its
    // text, so it still gives an update although it has a unit, and 46 - 24 = 22 remain.
    EXPECT_EQ(decodeStatusReply(colons).size(), 46u - 24u);  // the 24 empty unit fields give no update
}

}  // namespace
}  // namespace kestrion
