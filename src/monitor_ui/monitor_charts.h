#pragma once
// The monitor window's four charts of one session: the dose rate with its moving averages
// above, the temperature, the pressure and the battery below.
#include <QWidget>
#include <array>
#include <cstddef>

#include "monitor/analysis/rise_detector.h"
#include "monitor/station/monitor_session.h"
#include "monitor_ui/time_series_chart.h"

namespace kestrion {

class MonitorCharts final : public QWidget {
    Q_OBJECT
public:
    explicit MonitorCharts(MonitorSession& session, QWidget* parent = nullptr);

    TimeSeriesChart* dose() const { return charts_[0]; }
    void showAll();  // every reading, at once
    void refresh();  // the readings added since
    // Every reading, a chart per turn of the event loop: the four reductions of a year at
    // once would stall the window.
    void showAllInTurns();
    bool drawing() const { return toDraw_ > 0; }
    // The rises of the count rate tinted on the dose chart, and its baseline drawn, in µR/h by
    // the meter's own ratio of dose rate to pulses a minute.
    void riseJudged(const RiseState& state);

private:
    void drawNext();

    MonitorSession& session_;
    std::array<TimeSeriesChart*, 4> charts_;
    std::vector<std::pair<std::int64_t, std::int64_t>> rises_;  // seconds: from, to
    QStringList riseTips_;                                       // of each
    std::int64_t lastRiseBegan_ = -1;
    std::size_t toDraw_ = 0;
};

}  // namespace kestrion
