#include "monitor/output_words.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

TEST(OutputWords, FactsAreFilledInWhereTheyStand) {
    const Facts facts = {{"where", "http://db:8086"}, {"count", "1"}, {"many", "3"}, {"said", "{where}"}};
    struct Case {
        const char* pattern;
        const char* told;
    };
    const Case cases[] = {
        {"writing to {where}", "writing to http://db:8086"},
        {"{count:reading:readings} and {many:reading:readings}", "1 reading and 3 readings"},
        {"{unknown} stays", "{unknown} stays"},
        {"a reply of {said}", "a reply of {where}"},  // a fact's own braces are not read again
        {"an open { brace", "an open { brace"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(filled(c.pattern, facts), c.told) << c.pattern;
}

}  // namespace
}  // namespace kestrion
