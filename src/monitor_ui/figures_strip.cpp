#include "monitor_ui/figures_strip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTime>

#include "monitor_ui/reading_texts.h"
#include "monitor_ui/wrapping_label.h"
#include "widgets/ui_language.h"

namespace kestrion {

// The figures beside the big one grow with a long run and a clock far off: they wrap within
// the window rather than widen it.
FiguresStrip::FiguresStrip(QWidget* parent)
    : QWidget(parent), current_(new QLabel), range_(new WrappingLabel(QStringLiteral("range"))),
      counts_(new WrappingLabel(QStringLiteral("counts"))) {
    current_->setObjectName(QStringLiteral("current"));
    current_->setTextFormat(Qt::PlainText);
    QFont big = current_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    current_->setFont(big);
    current_->setToolTip(Texts::tr("100 мкР/ч = 1 мкЗв/ч"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(current_);
    row->addSpacing(24);
    row->addWidget(range_, 1);
    row->addSpacing(24);
    row->addWidget(counts_, 1);
}

void FiguresStrip::showFigures(const SessionFigures& figures, bool aboveThreshold, std::int64_t runningSeconds) {
    const auto last = figures.lastDoseRate();
    current_->setText(Texts::tr("%1 мкР/ч = %2 мкЗв/ч").arg(number(last), number(last ? std::optional(*last / 100) : std::nullopt, 3)));
    QPalette palette = current_->palette();
    palette.setColor(QPalette::WindowText, aboveThreshold ? Qt::red : QApplication::palette().color(QPalette::WindowText));
    current_->setPalette(palette);
    range_->setText(Texts::tr("мин %1 · среднее %2 · макс %3 мкР/ч  (100 мкР/ч = 1 мкЗв/ч)")
                        .arg(number(figures.minDoseRate()), number(figures.meanDoseRate()), number(figures.maxDoseRate())));
    const auto clock = figures.clockOffset();
    counts_->setText(Texts::tr("показаний %1, пропущено %2, идёт %3%4")
                         .arg(figures.takenCount())
                         .arg(figures.missedCount())
                         .arg(QTime(0, 0).addSecs(static_cast<int>(runningSeconds)).toString(QStringLiteral("HH:mm:ss")),
                              clock ? Texts::tr(", часы прибора %1%2 с").arg(*clock > 0 ? QStringLiteral("+") : QString(),
                                                                                   number(clock, 0))
                                    : QString()));
}

}  // namespace kestrion
