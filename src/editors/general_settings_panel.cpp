#include "editors/general_settings_panel.h"

#include <QPushButton>

#include "settings/payload_changes.h"
#include "widgets/choice_list.h"
#include "widgets/enter_filter.h"
#include "widgets/look.h"
#include "widgets/ui_language.h"
#include "widgets/warning_box.h"

namespace kestrion {
namespace {

const QColor kUnconfirmedTint(255, 240, 190);

// label stays empty for a check box, which carries its own caption.
struct Placement {
    int setting;  // 1-based, as in the payload
    QPoint label;
    QRect control;
};

// Rows follow the screen, not the payload, but each setting from 1 to 20 must appear exactly once:
// the constructor fills controls_ from this table alone.
constexpr Placement kPlacements[] = {
    {1, {5, 15}, {190, 10, 30, 21}},    {12, {5, 35}, {190, 30, 30, 21}},   {6, {5, 55}, {190, 50, 30, 21}},
    {18, {5, 75}, {120, 70, 100, 21}},  {19, {5, 95}, {120, 90, 100, 21}},  {17, {}, {5, 115, 125, 20}},
    {7, {5, 140}, {190, 135, 30, 21}},  {8, {5, 160}, {190, 155, 30, 21}},  {9, {5, 180}, {190, 175, 30, 21}},
    {10, {5, 200}, {190, 195, 30, 21}}, {11, {5, 220}, {120, 215, 100, 21}}, {5, {230, 15}, {465, 10, 35, 21}},
    {2, {230, 35}, {465, 30, 35, 21}},  {3, {230, 55}, {465, 50, 35, 21}},  {4, {230, 75}, {465, 70, 35, 21}},
    {14, {230, 95}, {465, 90, 35, 21}}, {13, {230, 115}, {465, 110, 35, 21}}, {15, {230, 135}, {465, 130, 35, 21}},
    {16, {230, 155}, {465, 150, 35, 21}}, {20, {230, 175}, {430, 170, 70, 21}},
};

QString captionOf(const SettingRow& row) { return look::shown(row.caption.in(uiLanguage())); }

QString shownValue(int index, const std::string& captured) {
    return look::shown(shownSetting(index, captured, uiLanguage()));
}

}  // namespace

TClassChildGroupBox_13E9D90::TClassChildGroupBox_13E9D90(QWidget* parent)
    : SectionPanel(Texts::tr("Общие настройки"), {5, 510, 721, 241}, parent) {
    for (const auto& place : kPlacements) {
        const int index = place.setting - 1;
        const SettingRow& row = settingRows()[static_cast<std::size_t>(index)];
        if (row.control != SettingControl::CheckBox) {
            look::makeLabel(this, captionOf(row), {place.label, QSize(10, 17)}, look::labelFont());
        }
        QWidget* control = nullptr;
        switch (row.control) {
            case SettingControl::Number: {
                auto* field = new QLineEdit(QString::number(row.initial), this);
                texts_[static_cast<std::size_t>(index)] = std::make_unique<NumericText>(std::to_string(row.initial));
                connect(field, &QLineEdit::textEdited, this, [this, index] { edited(index); });
                field->installEventFilter(new EnterFilter(field, [this, index] { confirm(index); }));
                control = field;
                break;
            }
            case SettingControl::List: {
                QStringList items;
                for (const Words& item : row.items) items << look::shown(item.in(uiLanguage()));
                auto* list = makeChoiceList(this, items, place.control, {});
                connect(list, &QComboBox::activated, this, [this, index](int position) {
                    settings_.pick(index, position);
                    setByUser_[static_cast<std::size_t>(index)] = true;
                });
                control = list;
                break;
            }
            case SettingControl::CheckBox: {
                auto* box = new QCheckBox(captionOf(row), this);
                connect(box, &QCheckBox::toggled, this, [this, index](bool checked) { settings_.toggle(index, checked); });
                connect(box, &QCheckBox::clicked, this, [this, index] { setByUser_[static_cast<std::size_t>(index)] = true; });
                control = box;
                break;
            }
        }
        look::styleControl(control, place.control);
        control->setObjectName(QStringLiteral("setting%1").arg(place.setting));
        controls_[static_cast<std::size_t>(index)] = control;
    }

    auto* button = new QPushButton(Texts::tr("Записать настройки в устройство"), this);
    look::styleControl(button, {230, 195, 270, 40});
    button->setObjectName(QStringLiteral("writeSettings"));
    connect(button, &QPushButton::clicked, this, [this] { write(); });

    commandLog_ = new LogView(this, {510, 10, 205, 225}, "commandLog");
    commandLog_->setReadOnly(true);
}

void TClassChildGroupBox_13E9D90::startUp() {
    // Runs before the loop because markUnconfirmed compares each field with the captured value.
    settings_.startUp();
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = settingRows()[static_cast<std::size_t>(i)];
        QWidget* control = controls_[static_cast<std::size_t>(i)];
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            field->setText(QString::number(row.initial));
            // setText emits no textEdited, so the mark has to be refreshed by hand.
            markUnconfirmed(i);
        }
        if (auto* list = qobject_cast<QComboBox*>(control)) list->setCurrentIndex(0);
        if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(true);
    }
}

void TClassChildGroupBox_13E9D90::logSent(const std::string& cp1251) { commandLog_->prepend(cp1251); }

// Runs for number settings only: the cast and the texts_ entry are valid for no other control.
// NumericText decides which text may stand.
void TClassChildGroupBox_13E9D90::edited(int index) {
    auto* field = static_cast<QLineEdit*>(controls_[static_cast<std::size_t>(index)]);
    const auto shown = texts_[static_cast<std::size_t>(index)]->edited(field->text().toStdString(), field->cursorPosition());
    // The field is rewritten only when the text differs, as setText moves the caret and clears the
    // undo history.
    if (field->text().toStdString() != shown.text) {
        field->setText(QString::fromStdString(shown.text));
        field->setCursorPosition(shown.caret);
    }
    markUnconfirmed(index);
}

// Only confirmed values are written; a field whose text is not its captured value says so,
// without touching the text.
void TClassChildGroupBox_13E9D90::markUnconfirmed(int index) {
    auto* field = static_cast<QLineEdit*>(controls_[static_cast<std::size_t>(index)]);
    const auto captured = parseNumber(settings_.captured(index));
    const bool pending = !captured || field->text() != QString::number(*captured);
    field->setProperty("unconfirmed", pending);
    field->setToolTip(pending ? Texts::tr("Нажмите Enter, чтобы принять значение") : QString());
    QPalette tinted = field->palette();
    tinted.setColor(QPalette::Base, pending ? kUnconfirmedTint : palette().color(QPalette::Base));
    field->setPalette(tinted);
}

void TClassChildGroupBox_13E9D90::confirm(int index) {
    auto* field = static_cast<QLineEdit*>(controls_[static_cast<std::size_t>(index)]);
    const auto result = settings_.confirm(index, field->text().toStdString());
    if (!result) return;
    if (result->outOfRange) {
        showWarning(window(), look::shown(rangeWarning(settingRows()[static_cast<std::size_t>(index)], uiLanguage())));
    }
    else setByUser_[static_cast<std::size_t>(index)] = true;
    const int caret = field->cursorPosition();
    field->setText(QString::fromStdString(result->fieldText));
    field->setCursorPosition(caret);
    markUnconfirmed(index);
}

void TClassChildGroupBox_13E9D90::meterReplied(const std::string& reply) {
    // A reply that yields no values leaves the earlier knowledge in place.
    if (auto values = readMeterValues(reply)) meter_ = values->settings;
}

std::array<std::string, kSettingCount> TClassChildGroupBox_13E9D90::capturedSettings() const {
    std::array<std::string, kSettingCount> values;
    for (int i = 0; i < kSettingCount; ++i) values[static_cast<std::size_t>(i)] = settings_.captured(i);
    return values;
}

// The frame carries all twenty settings: warn before it changes any the meter reported (or
// reported as not valid) and the user did not set in this run, and offer to keep those the
// meter reported as they are. Nothing of the reply enters the editor. None: cancelled.
std::optional<std::array<std::string, kSettingCount>> TClassChildGroupBox_13E9D90::valuesToWrite() {
    auto values = capturedSettings();
    if (!meter_) return values;
    QString changes;
    auto kept = values;
    for (const auto& change : payloadChanges(*meter_, values)) {
        const int i = static_cast<int>(change.part);
        if (setByUser_[change.part]) continue;
        QString caption = captionOf(settingRows()[change.part]);
        if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
        const QString before = change.before ? Texts::tr("в устройстве %1").arg(shownValue(i, *change.before))
                                             : Texts::tr("в устройстве не прочитано");
        changes += QStringLiteral("\n%1: ").arg(caption) + before + Texts::tr(", будет %1").arg(shownValue(i, change.after));
        if (change.before) kept[change.part] = *change.before;
    }
    if (changes.isEmpty()) return values;
    const auto chosen = askWarning(window(), Texts::tr("Запись изменит настройки, которые вы не задавали:") + changes,
                                   {Texts::tr("Записать всё равно"), Texts::tr("Записать только изменённые")},
                                   Texts::tr("Отмена"));
    if (!chosen) return std::nullopt;
    return *chosen == 0 ? values : kept;
}

// Once a frame went out whole, its settings are what the meter holds, whether or not it
// answered: writing the same values again is no change.
void TClassChildGroupBox_13E9D90::write() {
    const auto written = valuesToWrite();
    if (!written || !onFrame) return;
    // emplace starts a fresh array, replacing all earlier knowledge. It runs only after onFrame
    // returned true, so a failed write leaves meter_ unchanged.
    if (onFrame(settingsFrame(*written))) std::copy(written->begin(), written->end(), meter_.emplace().begin());
}

}  // namespace kestrion
