#pragma once
// Texts that do not fit: each visible label, button and box under `top` whose text needs more
// room than the widget has, as "name: text (needs W x H, has w x h)". Tabs of a tab widget
// are checked on every page, not only the one in front.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

namespace kestrion::test {

inline QString describe(const QWidget* w, const QString& text, QSize needs) {
    return QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text)
        .arg(needs.width()).arg(needs.height()).arg(w->width()).arg(w->height());
}

inline QStringList cutTexts(QWidget* top) {
    // As laid out: a text set in the same turn of the event loop has its layout still to come.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut;
    // Every page of every tab widget, so that a text behind a tab is laid out and seen too.
    for (auto* tabs : top->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(top)) continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString& line : cutTexts(tabs->widget(i))) {
                if (!cut.contains(line)) cut << line;
            }
        }
        tabs->setCurrentIndex(shown);
    }
    for (auto* label : top->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(top) || label->text().isEmpty() || !label->pixmap().isNull()) continue;
        const QSize needs = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                              : label->sizeHint();
        if (needs.width() > label->width() || needs.height() > label->height()) cut << describe(label, label->text(), needs);
    }
    for (auto* button : top->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(top) || button->text().isEmpty()) continue;
        // A push button: its text within the style's contents rectangle (its size hint has a
        // least width of its own, which a narrow "…" need not reach); a box: its hint, box and
        // text. Down, the text alone, as a button may be lower than the style would make it.
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        int across = button->sizeHint().width();
        if (qobject_cast<QPushButton*>(button)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            across = text.width() + (button->icon().isNull() ? 0 : button->iconSize().width() + 4) +
                     (button->width() - contents.width());
        }
        const QSize needs(across, text.height());
        if (needs.width() > button->width() || needs.height() > button->height()) cut << describe(button, button->text(), needs);
    }
    cut.removeDuplicates();
    return cut;
}

}  // namespace kestrion::test
