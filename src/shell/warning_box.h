#pragma once
#include <QWidget>
#include <string_view>

namespace kestrion {

// The one kind of failure the program shows: a modal "Внимание!" box with a stop icon and OK.
void showWarning(QWidget* owner, std::string_view cp1251Text);

}  // namespace kestrion
