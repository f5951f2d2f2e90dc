#include "monitor_ui/dose_tools.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "monitor_ui/reading_texts.h"
#include "widgets/ui_language.h"

namespace kestrion {

DoseTools::DoseTools(MonitorSession& session, TimeSeriesChart* dose, QWidget* parent)
    : QWidget(parent), session_(session), since_(new QDateTimeEdit), accumulated_(new QLabel) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Texts::tr("Скользящее среднее:")));
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        averageShown_[i] = new QCheckBox(windowName(kMovingAverageSeconds[i]));
        averageShown_[i]->setObjectName(averageKey(kMovingAverageSeconds[i]));
        row->addWidget(averageShown_[i]);
    }
    since_->setObjectName(QStringLiteral("doseSince"));
    since_->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    since_->setCalendarPopup(true);
    // A digit's room more: with the calendar's arrow, Windows' style cuts off the last second.
    since_->setMinimumWidth(since_->sizeHint().width() + since_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    since_->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    accumulated_->setObjectName(QStringLiteral("accumulated"));
    accumulated_->setTextFormat(Qt::PlainText);
    accumulated_->setWordWrap(true);  // a narrow window wraps it rather than growing
    auto* reset = new QPushButton(Texts::tr("Сбросить"));
    reset->setObjectName(QStringLiteral("resetDose"));
    reset->setToolTip(Texts::tr("Считать дозу с этого момента"));
    row->addSpacing(24);
    row->addWidget(new QLabel(Texts::tr("Доза с")));
    row->addWidget(since_);
    row->addWidget(accumulated_);
    row->addWidget(reset);
    row->addStretch(1);

    connect(reset, &QPushButton::clicked, this,
            [this] { since_->setDateTime(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch())); });
    // Remembered at once: the point a dose is counted from outlives a crash.
    connect(since_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& since) {
        MonitorSettings::saveDoseSince(since.toSecsSinceEpoch());
        session_.setDoseSince(since.toSecsSinceEpoch());
        showAccumulated();
    });
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        connect(averageShown_[i], &QCheckBox::toggled, this, [this, dose, i](bool shown) {
            averagesChosen();
            dose->setLineShown(i + 1, shown);
        });
    }
}

// Needs the connections made in the constructor: the signals carry the values on to the session
// and the chart. A box already in its saved state emits nothing.
void DoseTools::restore(const MonitorSettings& saved) {
    for (std::size_t i = 0; i < averageShown_.size(); ++i) averageShown_[i]->setChecked(saved.averages[i]);
    since_->setDateTime(QDateTime::fromSecsSinceEpoch(saved.doseSince));
}

// Leaves doseSince alone, since the editor's handler has already stored it.
void DoseTools::keepIn(MonitorSettings& saved) const {
    for (std::size_t i = 0; i < averageShown_.size(); ++i) saved.averages[i] = averageShown_[i]->isChecked();
}

// Hands over the whole set, read afresh from the boxes, whichever of them was toggled.
void DoseTools::averagesChosen() {
    MonitorSession::AveragesShown shown;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = averageShown_[i]->isChecked();
    session_.setAveragesShown(shown);
    showAccumulated();
}

void DoseTools::showAccumulated() {
    const DoseStatistics& s = session_.sinceReset();
    if (s.readings == 0) {
        accumulated_->setText(Texts::tr("нет показаний с этого времени"));
        return;
    }
    accumulated_->setText(Texts::tr("%1 по %2 показаниям с %3%4")
                              .arg(doseText(s))
                              .arg(s.readings)
                              .arg(shownTime(s.firstSeconds), uncoveredText(s)));
}

}  // namespace kestrion
