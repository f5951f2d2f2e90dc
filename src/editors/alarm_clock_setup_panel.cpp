/*
 * Collects an alarm time, mode, signal and on/off state and hands them on as one frame when the
 * button is pressed. The controls feed their state into setup_, which alone decides whether a
 * frame can be built. The lists and the check box report through signals, but the time is only
 * read in tick, so it must be called before a frame is taken.
 */
#include "editors/alarm_clock_setup_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include "protocol/cp1251_text.h"
#include "widgets/choice_list.h"
#include "widgets/look.h"
#include "widgets/warning_box.h"

namespace kestrion {
namespace {

// The prompt is only edit text, not an item, so it counts as no choice. The list has to be
// editable, since lineEdit() is null otherwise.
QComboBox* promptedList(QWidget* parent, std::initializer_list<std::string_view> items, std::string_view prompt,
                        const QRect& geometry, const char* name) {
    auto* list = makeChoiceList(parent, items, geometry, QString::fromLatin1(name));
    list->setEditText(look::shown(prompt));
    list->lineEdit()->setCursorPosition(0);  // show the prompt from its start
    return list;
}

}  // namespace

TClassChildGroupBox_13E9760::TClassChildGroupBox_13E9760(QWidget* parent)
    : SectionPanel("Настройка будильника"_cp1251, {5, 465, 721, 40}, parent) {
    time_ = new QTimeEdit(QTime::currentTime(), this);
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    look::styleControl(time_, {5, 15, 70, 21});
    time_->setObjectName(QStringLiteral("alarmTime"));

    auto* mode = promptedList(this, {"ежедневно"_cp1251, "однократно"_cp1251, "по будням"_cp1251},
                              "Режим работы будильника"_cp1251, {80, 15, 165, 21}, "alarmMode");
    // activated comes only from the user's choice, with positions from 0 in the order above:
    // "однократно" gives 1.
    connect(mode, &QComboBox::activated, this, [this](int position) { setup_.pickMode(position); });
    auto* signal = promptedList(this, {"звук"_cp1251, "вибро"_cp1251, "звук+вибро"_cp1251},
                                "Тип сигнала будильника"_cp1251, {250, 15, 155, 21}, "alarmSignal");
    connect(signal, &QComboBox::activated, this, [this](int position) { setup_.pickSignal(position); });

    enable_ = new QCheckBox(look::shown("Включить"_cp1251), this);
    look::styleControl(enable_, {410, 15, 75, 20});
    enable_->setObjectName(QStringLiteral("alarmEnable"));
    // toggled also follows setChecked, so the change made in startUp reaches setup_ too.
    connect(enable_, &QCheckBox::toggled, this, [this](bool checked) { setup_.toggle(checked); });

    auto* button = new QPushButton(look::shown("Сохранить настройки будильника"_cp1251), this);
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
    // Without a frame the user is asked to choose mode and signal, and nothing is sent.
    if (!frame) {
        showWarning(window(), "Выберите режим работы будильника и тип сигнала."_cp1251);
        return;
    }
    // Calling an empty std::function would throw, so a panel without a receiver drops the frame.
    if (onFrame) onFrame(*frame);
}

}  // namespace kestrion
