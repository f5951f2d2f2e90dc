#pragma once
// The window's look in one place: fonts standing in for the Windows ones, and labels that
// show device text as plain text only.
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <string_view>

namespace kestrion::look {

QFont controlFont();   // entry fields, lists, buttons, boxes: "MS Sans Serif" 8 pt
QFont labelFont();     // labels inside panels: 6 pt
QFont captionFont();   // panel captions: 8 pt bold
QFont windowFont();    // "Arial" 8 pt
QFont readoutFont();   // the background readout: "Times New Roman" 17 pt

// A Windows-1251 text for the screen. CR LF becomes one line break.
QString shown(std::string_view cp1251);

// A left-aligned plain-text label at its design geometry, sized to its text when it has one.
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font);

// Puts an entry field, list, box or button at its design geometry, in the control font and black.
void styleControl(QWidget* control, const QRect& geometry);

// Replaces a label's text and sizes the label to it (never rich text).
void setLabelText(QLabel* label, std::string_view cp1251);

}  // namespace kestrion::look
