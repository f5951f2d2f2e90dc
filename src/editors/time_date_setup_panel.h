#pragma once
// "Время и дата" (setup): sets the meter's clock from the PC's clock or from two pickers.
#include <QDateEdit>
#include <QDateTime>
#include <QTimeEdit>
#include <functional>
#include <string>

#include "settings/clock_captures.h"
#include "widgets/section_panel.h"

namespace kestrion {

class TClassChildGroupBox_13E94A0 final : public SectionPanel {
    Q_OBJECT
public:
    // now reads the PC's local clock; tests give a clock of their own.
    TClassChildGroupBox_13E94A0(QWidget* parent, std::function<QDateTime()> now = &QDateTime::currentDateTime);

    std::function<bool(const std::string&)> onFrame;  // output event 0; true when it went out whole

    void tick();  // input point 0

private:
    std::function<QDateTime()> now_;
    TimeDateSetup setup_;
    QTimeEdit* time_;
    QDateEdit* date_;
};

}  // namespace kestrion
