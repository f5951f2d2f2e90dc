#include "editors/alarm_clock_setup_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include "widgets/choice_list.h"
#include "widgets/look.h"
#include "widgets/ui_language.h"
#include "widgets/warning_box.h"

namespace kestrion {
namespace {

QComboBox* promptedList(QWidget* parent, const QStringList& items, const QString& prompt, const QRect& geometry,
                        const char* name) {
    auto* list = makeChoiceList(parent, items, geometry, QString::fromLatin1(name));
    list->setEditText(prompt);
    list->lineEdit()->setCursorPosition(0);  // show the prompt from its start
    return list;
}

}  // namespace

TClassChildGroupBox_13E9760::TClassChildGroupBox_13E9760(QWidget* parent)
    : SectionPanel(Texts::tr("Настройка будильника"), {5, 465, 721, 40}, parent) {
    time_ = new QTimeEdit(QTime::currentTime(), this);
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    look::styleControl(time_, {5, 15, 70, 21});
    time_->setObjectName(QStringLiteral("alarmTime"));

    auto* mode = promptedList(this, {Texts::tr("ежедневно"), Texts::tr("однократно"), Texts::tr("по будням")},
                              Texts::tr("Режим работы будильника"), {80, 15, 165, 21}, "alarmMode");
    connect(mode, &QComboBox::activated, this, [this](int position) { setup_.pickMode(position); });
    auto* signal = promptedList(this, {Texts::tr("звук"), Texts::tr("вибро"), Texts::tr("звук+вибро")},
                                Texts::tr("Тип сигнала будильника"), {250, 15, 155, 21}, "alarmSignal");
    connect(signal, &QComboBox::activated, this, [this](int position) { setup_.pickSignal(position); });

    enable_ = new QCheckBox(Texts::tr("Включить"), this);
    look::styleControl(enable_, {410, 15, 75, 20});
    enable_->setObjectName(QStringLiteral("alarmEnable"));
    connect(enable_, &QCheckBox::toggled, this, [this](bool checked) { setup_.toggle(checked); });

    auto* button = new QPushButton(Texts::tr("Сохранить настройки будильника"), this);
    look::styleControl(button, {485, 15, 230, 20});
    button->setObjectName(QStringLiteral("saveAlarm"));
    connect(button, &QPushButton::clicked, this, [this] { save(); });

    tick();  // so the time is captured before the first tick as well
}

void TClassChildGroupBox_13E9760::tick() {
    const QTime t = time_->time();
    // The picker shows no seconds, so they are sent as zero: 07:30 becomes {7, 30, 0}.
    setup_.tick({t.hour(), t.minute(), 0});
}

void TClassChildGroupBox_13E9760::startUp() {
    enable_->setChecked(true);
    setup_.startUp();
}

void TClassChildGroupBox_13E9760::save() {
    tick();  // the time in the picker at the press, not at the latest tick
    const auto frame = setup_.frame();
    if (!frame) {
        showWarning(window(), Texts::tr("Выберите режим работы будильника и тип сигнала."));
        return;
    }
    if (onFrame) onFrame(*frame);
}

}  // namespace kestrion
