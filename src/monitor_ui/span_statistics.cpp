#include "monitor_ui/span_statistics.h"

#include "monitor_ui/reading_texts.h"
#include "widgets/ui_language.h"

namespace kestrion {

SpanStatistics::SpanStatistics(const MonitorSession& session, TimeSeriesChart* dose, QWidget* parent)
    : QLabel(parent), session_(session) {
    setObjectName(QStringLiteral("statistics"));
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // wraps within the window, never widens it
    setTextFormat(Qt::PlainText);
    connect(dose, &TimeSeriesChart::viewChanged, this, [this, dose] {
        const auto [from, to] = dose->visibleSeconds();
        showSpan(from, to);
    });
}

void SpanStatistics::showSpan(std::int64_t fromSeconds, std::int64_t toSeconds) {
    const DoseStatistics s = session_.statistics(fromSeconds, toSeconds);
    const RecordedColumns& readings = session_.readings();
    if (s.readings == 0) {
        clear();
        return;
    }
    setText(Texts::tr("На графике с %1 по %2: показаний %3; фон мин %4 · среднее %5 · макс %6 мкР/ч; доза %7%8; "
                           "импульсов %9%10; скользящее среднее 1 мин %11 · 10 мин %12 · 1 ч %13 мкР/ч")
                .arg(shownTime(readings.seconds(s.firstRow)), shownTime(readings.seconds(s.lastRow)))
                .arg(s.readings)
                .arg(number(s.min, 2), number(s.mean, 2), number(s.max, 2), doseText(s), uncoveredText(s))
                .arg(s.pulses ? number(*s.pulses, 0) : QStringLiteral("—"))
                .arg(s.meanUncertaintyPercent ? Texts::tr(" (среднее ±%1 %)").arg(number(*s.meanUncertaintyPercent, 2))
                                              : QString())
                .arg(number(s.movingAverages[0], 2), number(s.movingAverages[1], 2), number(s.movingAverages[2], 2)));
}

}  // namespace kestrion
