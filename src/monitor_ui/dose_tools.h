#pragma once
// The row under the figures: moving averages shown on the dose chart, and the dose
// accumulated since a time the user sets.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QWidget>
#include <array>

#include "monitor/station/monitor_session.h"
#include "monitor_ui/monitor_settings.h"
#include "monitor_ui/time_series_chart.h"

namespace kestrion {

class DoseTools final : public QWidget {
    Q_OBJECT
public:
    DoseTools(MonitorSession& session, TimeSeriesChart* dose, QWidget* parent = nullptr);

    void restore(const MonitorSettings& saved);
    void keepIn(MonitorSettings& saved) const;
    void showAccumulated();  // the session's dose since the reset, as it stands

private:
    void averagesChosen();

    MonitorSession& session_;
    std::array<QCheckBox*, kMovingAverageSeconds.size()> averageShown_;
    QDateTimeEdit* since_;
    QLabel* accumulated_;
};

}  // namespace kestrion
