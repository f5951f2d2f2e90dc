#pragma once
// The monitor's figures in one row: the last dose rate, large (red above the threshold),
// the session's minimum, mean and maximum, and the counts of readings.
#include <QLabel>
#include <QWidget>
#include <cstdint>

#include "monitor/station/session_figures.h"

namespace kestrion {

class FiguresStrip final : public QWidget {
    Q_OBJECT
public:
    explicit FiguresStrip(QWidget* parent = nullptr);
    void showFigures(const SessionFigures& figures, bool aboveThreshold, std::int64_t runningSeconds);

private:
    QLabel* current_;
    QLabel* range_;
    QLabel* counts_;
};

}  // namespace kestrion
