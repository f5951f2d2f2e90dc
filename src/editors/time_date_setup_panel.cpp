#include "editors/time_date_setup_panel.h"

#include <QPushButton>

#include "widgets/look.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

const QDate kFirstDate(2000, 1, 1);
const QDate kLastDate(2099, 12, 31);

TimeOfDay timeOf(const QTime& t) { return {t.hour(), t.minute(), t.second()}; }
CalendarDate dateOf(const QDate& d) { return {d.day(), d.month(), d.year()}; }

QPushButton* button(QWidget* parent, const QString& caption, const QRect& geometry, const char* name) {
    auto* b = new QPushButton(caption, parent);
    look::styleControl(b, geometry);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

TClassChildGroupBox_13E94A0::TClassChildGroupBox_13E94A0(QWidget* parent, std::function<QDateTime()> now)
    : SectionPanel(Texts::tr("Время и дата"), {5, 420, 721, 41}, parent), now_(std::move(now)) {
    const QDateTime start = now_();
    auto* sync = button(this, Texts::tr("Синхронизировать дату и время с системными"), {5, 15, 365, 20}, "synchronise");
    // Each press captures once more, so the frame holds the clock and pickers of the press.
    connect(sync, &QPushButton::clicked, this, [this] {
        tick();
        if (onFrame) onFrame(setup_.synchroniseFrame());
    });

    time_ = new QTimeEdit(start.time(), this);
    time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    look::styleControl(time_, {380, 15, 70, 21});
    time_->setObjectName(QStringLiteral("setupTime"));

    date_ = new QDateEdit(start.date(), this);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->setCalendarPopup(true);
    // The frame keeps two digits of the year: only this century reaches the meter intact.
    date_->setDateRange(kFirstDate, kLastDate);
    look::styleControl(date_, {460, 15, 80, 21});
    date_->setObjectName(QStringLiteral("setupDate"));

    auto* set = button(this, Texts::tr("Установить произвольные"), {545, 15, 170, 20}, "setArbitrary");
    connect(set, &QPushButton::clicked, this, [this] {
        tick();
        if (onFrame) onFrame(setup_.setFrame());
    });

    tick();  // captured at once, so no frame is ever sent empty
}

void TClassChildGroupBox_13E94A0::tick() {
    const QDateTime pc = now_();
    setup_.tick(timeOf(pc.time()), dateOf(pc.date()), timeOf(time_->time()), dateOf(date_->date()));
}

}  // namespace kestrion
