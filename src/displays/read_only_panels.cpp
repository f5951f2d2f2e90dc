#include "displays/read_only_panels.h"

#include "widgets/look.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

constexpr std::string_view kNotAvailable = "n/a";

// Rows stand in screen order, not in point order: point 2 is the top line here. The rectangles are
// relative to the panel, and the last line ends at 60 + 17 = 77, inside the panel's height of 80.
const ValueRow kAlarmRows[] = {
    {2, {10, 15, 151, 17}, {160, 15, 30, 17}},
    {0, {10, 30, 145, 17}, {160, 30, 21, 17}},
    {1, {10, 45, 145, 17}, {160, 45, 21, 17}},
    {3, {10, 60, 140, 17}, {160, 60, 30, 17}},
};
// Point 2 has an empty caption rectangle, so its value stands alone at the left edge.
const ValueRow kTimeDateRows[] = {
    {0, {10, 15, 40, 17}, {55, 15, 21, 17}},
    {1, {10, 30, 33, 17}, {55, 30, 21, 17}},
    {2, {}, {10, 45, 21, 17}},
    {3, {10, 60, 78, 17}, {90, 60, 21, 17}},
};
const ValueRow kAlarmClockRows[] = {
    {0, {10, 15, 105, 17}, {115, 15, 46, 17}},
    {1, {10, 30, 45, 17}, {55, 30, 21, 17}},
    {2, {10, 45, 46, 17}, {55, 45, 30, 17}},
    {3, {10, 60, 40, 17}, {55, 60, 30, 17}},
};
const ValueRow kClimateRows[] = {  // values under their captions
    {0, {5, 15, 167, 17}, {5, 30, 21, 17}},
    {1, {5, 45, 152, 17}, {5, 60, 21, 17}},
};
// Points 0 to 28 each appear once, in two columns above and three below. A point left out would
// have its texts dropped by setText.
const ValueRow kSettingsRows[] = {
    {10, {10, 20, 169, 17}, {260, 20, 30, 17}},   {28, {10, 35, 79, 17}, {260, 35, 30, 17}},
    {11, {10, 50, 169, 17}, {260, 50, 30, 17}},   {12, {10, 65, 179, 17}, {260, 65, 21, 17}},
    {13, {10, 80, 209, 17}, {260, 80, 21, 17}},   {14, {10, 95, 225, 17}, {260, 95, 21, 17}},
    {15, {10, 110, 247, 17}, {260, 110, 21, 17}}, {16, {390, 20, 179, 17}, {605, 20, 21, 17}},
    {17, {390, 35, 209, 17}, {605, 35, 21, 17}},  {18, {390, 50, 205, 17}, {605, 50, 21, 17}},
    {19, {390, 65, 187, 17}, {605, 65, 21, 17}},  {20, {390, 80, 132, 17}, {605, 80, 21, 17}},
    {25, {390, 95, 112, 17}, {605, 95, 21, 17}},  {21, {390, 110, 162, 17}, {605, 110, 21, 17}},
    {0, {10, 145, 169, 17}, {180, 145, 30, 17}},  {1, {10, 160, 169, 17}, {180, 160, 30, 17}},
    {2, {10, 175, 169, 17}, {180, 175, 30, 17}},  {3, {10, 190, 169, 17}, {180, 190, 30, 17}},
    {4, {10, 205, 169, 17}, {180, 205, 30, 17}},  {5, {255, 145, 179, 17}, {435, 145, 21, 17}},
    {6, {255, 160, 174, 17}, {435, 160, 21, 17}}, {7, {255, 175, 155, 17}, {435, 175, 21, 17}},
    {8, {255, 190, 172, 17}, {435, 190, 21, 17}}, {9, {255, 205, 153, 17}, {435, 205, 21, 17}},
    {22, {505, 145, 114, 17}, {620, 145, 21, 17}}, {23, {505, 160, 114, 17}, {620, 160, 21, 17}},
    {24, {505, 175, 115, 17}, {620, 175, 21, 17}}, {26, {505, 190, 102, 17}, {620, 190, 21, 17}},
    {27, {505, 205, 87, 17}, {620, 205, 21, 17}},
};

}  // namespace

ReadOnlyPanel::ReadOnlyPanel(Display display, const QString& caption, const QRect& geometry,
                             std::span<const ValueRow> rows, QWidget* parent)
    : SectionPanel(caption, geometry, parent) {
    for (const auto& row : rows) {
        const DisplayTarget target{display, row.point};
        if (!row.caption.isEmpty()) look::makeLabel(this, look::shown(displayInfo(target).caption.in(uiLanguage())), row.caption,
                                                  look::labelFont());
        QLabel* value = look::makeLabel(this, look::shown(kNotAvailable), row.value, look::labelFont());
        value->setObjectName(QString::fromStdString("value:" + displayTargetName(target)));
        values_[row.point] = value;
    }
}

void ReadOnlyPanel::setText(int point, std::string_view cp1251) {
    // Uses find because operator[] would add a null label for an unknown point; such a text is
    // ignored instead.
    if (const auto it = values_.find(point); it != values_.end()) look::setLabelText(it->second, cp1251);
}

TClassChildGroupBox_13E9970::TClassChildGroupBox_13E9970(QWidget* parent)
    : ReadOnlyPanel(Display::Alarms, Texts::tr("Тревоги"), {5, 110, 221, 80}, kAlarmRows, parent) {}

TClassChildGroupBox_13E9AD0::TClassChildGroupBox_13E9AD0(QWidget* parent)
    : ReadOnlyPanel(Display::TimeDate, Texts::tr("Время и дата"), {239, 110, 124, 80}, kTimeDateRows, parent) {}

TClassChildGroupBox_13E9B80::TClassChildGroupBox_13E9B80(QWidget* parent)
    : ReadOnlyPanel(Display::AlarmClock, Texts::tr("Будильник"), {375, 110, 162, 80}, kAlarmClockRows, parent) {}

TClassChildGroupBox_13E9C30::TClassChildGroupBox_13E9C30(QWidget* parent)
    : ReadOnlyPanel(Display::Climate, Texts::tr("Климатика"), {550, 110, 175, 80}, kClimateRows, parent) {}

TClassChildGroupBox_13E9CE0::TClassChildGroupBox_13E9CE0(QWidget* parent)
    : ReadOnlyPanel(Display::Settings, Texts::tr("Настройки и параметры"), {5, 190, 720, 226}, kSettingsRows, parent) {}

}  // namespace kestrion
