#pragma once
// The monitor window's two rows of controls: the port, the interval, "Старт", the alarm's
// threshold and the chart's buttons; then the recording, opening, exporting, publishing,
// measuring a sample, starting at login, and the language of the next start. Too narrow for
// two (a laptop at 150 %), they take three: the chart's buttons join the last two, and the
// files go below. The window wires them.
#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <array>
#include <optional>

#include "monitor_ui/at_login_box.h"
#include "monitor_ui/port_choice.h"
#include "monitor_ui/recording_choice.h"

namespace kestrion {

class MonitorControls final : public QWidget {
    Q_OBJECT
public:
    explicit MonitorControls(SerialChannel& probe, QWidget* parent = nullptr);

    void restore(const MonitorSettings& saved);
    void keepIn(MonitorSettings& saved) const;
    std::optional<double> alarmThreshold() const;  // µR/h; none with the alarm off
    QSize minimumSizeHint() const override;  // that of three rows

    PortChoice* const ports;
    QSpinBox* const interval;
    QPushButton* const startStop;
    QCheckBox* const alarmOn;
    QSpinBox* const threshold;
    QPushButton* const showAll;
    QPushButton* const clear;
    QPushButton* const about;
    RecordingChoice* const recording;
    QPushButton* const open;
    QPushButton* const exportView;
    QPushButton* const publishing;  // none where the build has no network outputs
    QPushButton* const sample;
    AtLoginBox* const atLogin;
    QComboBox* const language;  // kept the moment it is chosen

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);  // two rows, or three

    QLabel* const portLabel_;
    QLabel* const intervalLabel_;
    std::array<QBoxLayout*, 3> rows_{};
    int narrowWidth_ = 0;  // the least width of three rows
    int wideWidth_ = 0;    // and of two
    bool wide_ = false;
};

}  // namespace kestrion
