#include "monitor_ui/figures_strip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTime>

#include "monitor_ui/reading_texts.h"
#include "widgets/ui_language.h"

namespace kestrion {

FiguresStrip::FiguresStrip(QWidget* parent) : QWidget(parent), current_(new QLabel), range_(new QLabel), counts_(new QLabel) {
    current_->setObjectName(QStringLiteral("current"));
    counts_->setObjectName(QStringLiteral("counts"));
    for (auto* label : {current_, range_, counts_}) label->setTextFormat(Qt::PlainText);
    QFont big = current_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    current_->setFont(big);
    current_->setToolTip(Texts::tr("100 мкР/ч = 1 мкЗв/ч"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(current_);
    row->addSpacing(24);
    row->addWidget(range_);
    row->addSpacing(24);
    row->addWidget(counts_);
    row->addStretch(1);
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
