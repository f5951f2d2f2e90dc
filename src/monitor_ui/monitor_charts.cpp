#include "monitor_ui/monitor_charts.h"

#include <QGridLayout>
#include <QTimer>
#include <vector>

#include "monitor_ui/reading_texts.h"
#include "widgets/ui_language.h"

namespace kestrion {

MonitorCharts::MonitorCharts(MonitorSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    using Q = Quantity;
    std::vector<ChartLine> doseLines{{Texts::tr("мкР/ч"), Q::DoseRate}};
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        doseLines.push_back({Texts::tr("среднее ") + windowName(kMovingAverageSeconds[i]), Q::DoseRate,
                             &session.averages()[i], false});
    }
    charts_ = {new TimeSeriesChart(Texts::tr("Фон, мкР/ч"), doseLines, this),
               new TimeSeriesChart(Texts::tr("Температура, °C"), {{QStringLiteral("°C"), Q::TemperatureCurrent}}, this),
               new TimeSeriesChart(Texts::tr("Давление, мм рт. ст."),
                                   {{Texts::tr("мм рт. ст."), Q::PressureCurrent}}, this),
               new TimeSeriesChart(Texts::tr("Батарея, мВ"), {{Texts::tr("мВ"), Q::BatteryVoltage}}, this)};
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

// The count runs down while the index runs up: 4 left draws chart 0, 3 left draws chart 1. The
// first chart is drawn within this call, and drawing() stays true until the last is done.
void MonitorCharts::showAllInTurns() {
    toDraw_ = charts_.size();
    drawNext();
}

void MonitorCharts::drawNext() {
    // A second showAllInTurns can begin while an earlier turn is still queued; the turn left over
    // finds zero here and stops.
    if (toDraw_ == 0) return;
    charts_[charts_.size() - toDraw_]->showAll();
    if (--toDraw_ > 0) QTimer::singleShot(0, this, &MonitorCharts::drawNext);
}

void MonitorCharts::riseJudged(const RiseState& state) {
    const RecordedColumns& readings = session_.readings();
    if (readings.empty()) return;
    const std::size_t last = readings.size() - 1;
    const double doseRate = readings.valueOrNaN(Quantity::DoseRate, last);
    const double perMinute = readings.valueOrNaN(Quantity::PulsesPerMinute, last);
    // The meter's own calibration, as the last reading shows it; none without counts.
    const auto ratio = doseRate > 0 && perMinute > 0 ? std::optional(doseRate / perMinute) : std::nullopt;
    dose()->setLevel(TimeSeriesChart::Level::Baseline, state.baselinePerMinute && ratio
                                                            ? std::optional(*state.baselinePerMinute * *ratio)
                                                            : std::nullopt);
    if (!state.rise) return;
    const Rise& r = *state.rise;
    if (r.began != lastRiseBegan_) {
        rises_.push_back({r.began, r.began});
        riseTips_.push_back({});
    }
    lastRiseBegan_ = r.began;
    rises_.back().second = r.ended.value_or(readings.seconds(last));
    const QString climate = climateText(r.climate);
    riseTips_.back() = Texts::tr("Рост скорости счёта: %1 имп/мин при обычных %2 (+%3 %)")
                           .arg(number(r.levelPerMinute), number(r.baselinePerMinute), QString::number(r.percentAbove(), 'f', 0)) +
                       (climate.isEmpty() ? QString() : QStringLiteral("\n") + climate);
    dose()->setShaded(rises_, riseTips_);
}

}  // namespace kestrion
