#pragma once
#include <QWidget>
#include <string>
#include <string_view>

namespace kestrion {

// The one kind of failure the program shows: a modal "Внимание!" box with a stop icon and OK.
// A cause, when one is known, stands below the text in smaller type.
void showWarning(QWidget* owner, std::string_view cp1251Text, const std::string& cause = {});

}  // namespace kestrion
