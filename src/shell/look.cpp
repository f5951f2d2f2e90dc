/*
 * Sets the fonts, black text colour and pixel positions of labels and controls, and converts
 * CP1251 text into Qt strings. makeLabel() and setLabelText() both pass their text through
 * shown(), so callers hand over CP1251 bytes and never convert them first.
 */
#include "shell/look.h"

#include <QPalette>

#include "protocol/cp1251_text.h"

namespace kestrion::look {
namespace {

// Liberation fonts have the metrics of Arial and Times New Roman. MS Sans Serif is
// narrower than Arial: Liberation Sans Narrow fits its 8 pt texts into the same boxes.
QFont font(const char* family, int points, bool bold = false) {
    QFont f(family, points);
    f.setBold(bold);
    // The hint steers Qt's choice of a substitute when the named family is not installed.
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace

QFont controlFont() { return font("Liberation Sans Narrow", 8); }
QFont labelFont() { return font("Liberation Sans", 6); }
QFont captionFont() { return font("Liberation Sans", 8, true); }
QFont windowFont() { return font("Liberation Sans", 8); }
QFont readoutFont() {
    // Built without font(), whose hint would ask for a sans-serif substitute.
    QFont f("Liberation Serif", 17);
    f.setStyleHint(QFont::Serif);
    return f;
}

QString shown(std::string_view cp1251) {
    QString text = QString::fromStdString(cp1251ToUtf8(cp1251));
    // A CR LF pair becomes one line break, so no stray carriage return reaches the widget.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QLabel* makeLabel(QWidget* parent, std::string_view cp1251, const QRect& geometry, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    label->setGeometry(geometry);
    label->setText(shown(cp1251));
    // An empty label keeps the size given in `geometry`; one with text shrinks or grows to fit it,
    // so only its top left corner is fixed.
    if (!cp1251.empty()) label->adjustSize();
    return label;
}

void styleControl(QWidget* control, const QRect& geometry) {
    control->setFont(controlFont());
    QPalette black = control->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    control->setPalette(black);
    control->setGeometry(geometry);
}

void setLabelText(QLabel* label, std::string_view cp1251) {
    label->setText(shown(cp1251));
    label->adjustSize();
}

}  // namespace kestrion::look
