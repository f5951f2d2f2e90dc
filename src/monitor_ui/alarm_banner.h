#pragma once
// The red line under the figures, shown while the dose rate is at or above the threshold.
#include <QLabel>

#include "monitor/reading.h"

namespace kestrion {

class AlarmBanner final : public QLabel {
    Q_OBJECT
public:
    explicit AlarmBanner(QWidget* parent = nullptr);
    void rose(const Reading& reading);  // shows when and how high
};

}  // namespace kestrion
