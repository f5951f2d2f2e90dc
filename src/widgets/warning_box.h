#pragma once
#include <QWidget>
#include <string>
#include <string_view>

namespace kestrion {

// The one kind of failure the program shows: a modal "Внимание!" box with a stop icon and OK.
// A cause, when one is known, stands below the text in smaller type.
void showWarning(QWidget* owner, std::string_view cp1251Text, const std::string& cause = {});

// A "Внимание!" box that asks before going on; cancel is the default. True to go on.
bool askWarning(QWidget* owner, std::string_view cp1251Text, std::string_view cp1251GoOn, std::string_view cp1251Cancel);

}  // namespace kestrion
