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

#include "settings/general_settings.h"
#include "settings/meter_values.h"
#include "settings/numeric_text.h"
#include "widgets/log_view.h"
#include "widgets/section_panel.h"

namespace kestrion {

class TClassChildGroupBox_13E9D90 final : public SectionPanel {
    Q_OBJECT
public:
    explicit TClassChildGroupBox_13E9D90(QWidget* parent);

    // Output event 0: the finished frame; true when it went out whole.
    std::function<bool(const std::string&)> onFrame;

    void startUp();                           // input point 0
    void logSent(const std::string& cp1251);  // input point 1
    // Every reply of an exchange; a complete one tells what the meter holds now, so that a
    // write can warn before it changes settings the user has not set.
    void meterReplied(const std::string& reply);

private:
    void edited(int index);
    void confirm(int index);
    void markUnconfirmed(int index);
    std::array<std::string, kSettingCount> capturedSettings() const;
    std::optional<std::array<std::string, kSettingCount>> valuesToWrite();
    void write();

    GeneralSettings settings_;
    std::array<QWidget*, kSettingCount> controls_{};
    std::array<std::unique_ptr<NumericText>, kSettingCount> texts_{};
    std::array<bool, kSettingCount> setByUser_{};
    // What the meter holds, as far as we know: its last complete reply or our last whole write.
    std::optional<std::array<std::optional<std::string>, kSettingCount>> meter_;
    LogView* commandLog_;
};

}  // namespace kestrion
