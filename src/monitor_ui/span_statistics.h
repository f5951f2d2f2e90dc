#pragma once
// The line under the charts: what kestrion-cli stats says, for the span the dose chart shows.
#include <QLabel>
#include <cstdint>

#include "monitor/station/monitor_session.h"
#include "monitor_ui/time_series_chart.h"

namespace kestrion {

class SpanStatistics final : public QLabel {
    Q_OBJECT
public:
    // Follows what `dose` shows of `session`.
    SpanStatistics(const MonitorSession& session, TimeSeriesChart* dose, QWidget* parent = nullptr);

private:
    void showSpan(std::int64_t fromSeconds, std::int64_t toSeconds);

    const MonitorSession& session_;
};

}  // namespace kestrion
