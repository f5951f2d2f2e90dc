#pragma once
// The two languages a window can speak. Russian is the program's own and the default; English
// is chosen by the user. What goes to the meter never depends on it.
#include <string_view>

namespace kestrion {

enum class Language { Russian, English };

// One text of the meter's vocabulary in both languages, Windows-1251 (English stays within
// what Windows-1251 holds, such as "µ").
struct Words {
    std::string_view russian;
    std::string_view english;
    constexpr std::string_view in(Language language) const {
        return language == Language::English ? english : russian;
    }
};

}  // namespace kestrion
