#pragma once
// The window's last line: what it is doing, or why it cannot. A long cause wraps, and one
// without a space to wrap at (a file's header) is cut, so the line never widens the window.
#include <QLabel>

namespace kestrion {

class StatusLine final : public QLabel {
public:
    explicit StatusLine(QWidget* parent = nullptr);
};

}  // namespace kestrion
