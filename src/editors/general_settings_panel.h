#pragma once
// "Общие настройки": twenty settings written to the meter as one "s" frame, and the
// command log of every text the exchanges send.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "editors/general_settings.h"
#include "editors/meter_values.h"
#include "editors/numeric_text.h"
#include "widgets/log_view.h"
#include "widgets/section_panel.h"

namespace kestrion {

class TClassChildGroupBox_13E9D90 final : public SectionPanel {
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9D90(QWidget* parent);

    // Output event 0: the finished frame.
    std::function<void(const std::string&)> onFrame;

    void startUp();                           // input point 0
    void logSent(const std::string& cp1251);  // input point 1
    // Every reply of an exchange; a complete one tells what the meter holds now, so that a
    // write can warn before it changes settings the user has not set.
    void meterReplied(const std::string& reply);

private:
    void edited(int index);
    void confirm(int index);
    void markUnconfirmed(int index);
    bool mayOverwrite();
    void write();

    GeneralSettings settings_;
    std::array<QWidget*, kSettingCount> controls_{};
    std::array<std::unique_ptr<NumericText>, kSettingCount> texts_{};
    std::array<bool, kSettingCount> setByUser_{};
    std::optional<MeterValues> meter_;
    LogView* commandLog_;
};

}  // namespace kestrion
