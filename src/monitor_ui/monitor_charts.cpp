#include "monitor_ui/monitor_charts.h"

#include <QGridLayout>
#include <QTimer>
#include <vector>

#include "monitor_ui/reading_texts.h"

namespace kestrion {

MonitorCharts::MonitorCharts(MonitorSession& session, QWidget* parent) : QWidget(parent) {
    using Q = Quantity;
    std::vector<ChartLine> doseLines{{QStringLiteral("мкР/ч"), Q::DoseRate}};
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        doseLines.push_back({QStringLiteral("среднее ") + windowName(kMovingAverageSeconds[i]), Q::DoseRate,
                             &session.averages()[i], false});
    }
    charts_ = {new TimeSeriesChart(QStringLiteral("Фон, мкР/ч"), doseLines, this),
               new TimeSeriesChart(QStringLiteral("Температура, °C"), {{QStringLiteral("°C"), Q::TemperatureCurrent}}, this),
               new TimeSeriesChart(QStringLiteral("Давление, мм рт. ст."),
                                   {{QStringLiteral("мм рт. ст."), Q::PressureCurrent}}, this),
               new TimeSeriesChart(QStringLiteral("Батарея, мВ"), {{QStringLiteral("мВ"), Q::BatteryVoltage}}, this)};
    for (auto* chart : charts_) chart->setSource(&session.readings());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(charts_[0], 0, 0, 1, 3);
    for (int i = 1; i < 4; ++i) grid->addWidget(charts_[i], 1, i - 1);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
}

void MonitorCharts::showAll() {
    for (auto* chart : charts_) chart->showAll();
}

void MonitorCharts::refresh() {
    for (auto* chart : charts_) chart->refresh();
}

void MonitorCharts::showAllInTurns() {
    toDraw_ = charts_.size();
    drawNext();
}

void MonitorCharts::drawNext() {
    if (toDraw_ == 0) return;
    charts_[charts_.size() - toDraw_]->showAll();
    if (--toDraw_ > 0) QTimer::singleShot(0, this, &MonitorCharts::drawNext);
}

}  // namespace kestrion
