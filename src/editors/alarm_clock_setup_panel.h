#pragma once
// "Настройка будильника": alarm time, mode, signal and on/off, sent as one "a" frame.
#include <QCheckBox>
#include <QComboBox>
#include <QTimeEdit>
#include <functional>
#include <string>

#include "settings/clock_captures.h"
#include "widgets/section_panel.h"

namespace kestrion {

class TClassChildGroupBox_13E9760 final : public SectionPanel {
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9760(QWidget* parent);

    std::function<bool(const std::string&)> onFrame;  // output event 0; true when it went out whole

    void tick();     // input point 0
    void startUp();  // input point 1

private:
    void save();

    AlarmClockSetup setup_;
    QTimeEdit* time_;
    QCheckBox* enable_;
};

}  // namespace kestrion
