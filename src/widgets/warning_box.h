#pragma once
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

// The one kind of failure the program shows: a modal "Внимание!" box with a stop icon and OK.
// A cause, when one is known, stands below the text in smaller type.
void showWarning(QWidget* owner, std::string_view cp1251Text, const QString& cause = {});

// A "Внимание!" box that asks before going on, one way or another; cancel is the default.
// The way chosen (its place in `cp1251GoOn`), none for cancel.
std::optional<std::size_t> askWarning(QWidget* owner, std::string_view cp1251Text,
                                      std::initializer_list<std::string_view> cp1251GoOn, std::string_view cp1251Cancel);

}  // namespace kestrion
