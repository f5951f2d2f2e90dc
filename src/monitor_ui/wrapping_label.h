#pragma once
// A line of the monitor window that may grow long (its status, a run's figures): a long text
// wraps, and one without a space to wrap at (a file's header) is cut, so the line never
// widens the window past its width.
#include <QLabel>

namespace kestrion {

class WrappingLabel final : public QLabel {
public:
    explicit WrappingLabel(const QString& objectName, QWidget* parent = nullptr);
};

}  // namespace kestrion
