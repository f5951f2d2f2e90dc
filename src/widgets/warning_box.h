#pragma once
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <optional>

namespace kestrion {

// The one kind of failure the program shows: a modal "Внимание!" box with a stop icon and OK.
// A cause, when one is known, stands below the text in smaller type.
void showWarning(QWidget* owner, const QString& text, const QString& cause = {});

// A "Внимание!" box that asks before going on, one way or another; cancel is the default.
// The way chosen (its place in `goOn`), none for cancel.
std::optional<std::size_t> askWarning(QWidget* owner, const QString& text, std::initializer_list<QString> goOn,
                                      const QString& cancel);

}  // namespace kestrion
