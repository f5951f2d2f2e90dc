#include "widgets/look.h"

#include <QPalette>

#include "protocol/cp1251_text.h"

namespace kestrion::look {
namespace {

// The Windows faces where they are installed; elsewhere the Liberation fonts, which have
// the metrics of Arial and Times New Roman. MS Sans Serif is narrower than Arial, so
// Liberation Sans Narrow stands in for it and fits its 8 pt texts into the same boxes.
// Windows itself draws MS Sans Serif as Microsoft Sans Serif, which scales to 6 pt; the
// bitmap MS Sans Serif (all Wine has) does not, and would widen every label, so it comes last.
QFont font(const QStringList& families, int points, bool bold = false) {
    QFont f;
    f.setFamilies(families);
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

const QStringList kMsSansSerif = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                                  QStringLiteral("MS Sans Serif")};
const QStringList kArial = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
const QStringList kTimesNewRoman = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};

// Black text at the design geometry: a panel's navy caption colour must not reach its children.
void place(QWidget* widget, const QRect& geometry, const QFont& font) {
    widget->setFont(font);
    QPalette black = widget->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(black);
    widget->setGeometry(geometry);
}

}  // namespace

QFont controlFont() { return font(kMsSansSerif, 8); }
QFont labelFont() { return font(kMsSansSerif, 6); }
QFont captionFont() { return font(kMsSansSerif, 8, true); }
QFont windowFont() { return font(kArial, 8); }
QFont readoutFont() { return font(kTimesNewRoman, 17); }

QString shown(std::string_view cp1251) {
    QString text = QString::fromStdString(cp1251ToUtf8(cp1251));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(label, geometry, font);
    label->setText(text);
    if (!text.isEmpty()) label->adjustSize();
    return label;
}

void styleControl(QWidget* control, const QRect& geometry) { place(control, geometry, controlFont()); }

void setLabelText(QLabel* label, std::string_view cp1251) {
    label->setText(shown(cp1251));
    label->adjustSize();
}

}  // namespace kestrion::look
