#pragma once
// The windows in another language for one test, and the Russian texts a window still shows.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>

#include "widgets/ui_language.h"

namespace kestrion::test {

// The windows speak `language` while it lives; Russian again after. Windows made meanwhile
// keep the language they were made in.
struct InLanguage {
    explicit InLanguage(Language language) { useLanguage(*QCoreApplication::instance(), language); }
    ~InLanguage() { useLanguage(*QCoreApplication::instance(), Language::Russian); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// The rows of a test run in each language: its `english` column says which.
inline void eachLanguage() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Russian") << false;
    QTest::newRow("English") << true;
}

// Every text a reader sees under `top` (the window's title, captions, buttons, boxes, group
// titles, list items, tabs, headers, placeholders, suffixes and tool tips) that is not in
// `language`, as "name: text": in English, what holds Cyrillic; in Russian, what holds an English
// word beyond the names that stand in either language (MQTT, InfluxDB, a URL, a path). The
// language list names each language in its own, and is left out; so are editors' contents,
// which hold what the meter sent. `alsoNames`: more names that stand in either language (the
// outputs' own: "Telegram").
inline QStringList foreignTexts(QWidget* top, Language language, const QStringList& alsoNames = {}) {
    static const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
    // Addresses, paths, units and file names (whatever holds / \\ or @, or . or : within it), and the names.
    static const QRegularExpression names(QStringLiteral(
        "\\S*(?:[/\\\\@]|[.:]\\S)\\S*|\\b(Port \\d+|Kestrion|kestrion-cli|MQTT|mqtts?|TLS|HTTPS?|InfluxDB|JSON lines|JSON|CSV|PNG|"
        "Prometheus|Home Assistant|ntfy|Safecast|API|Account ID|Geiger Counter ID|ID|UTF-8|IPv6|HOST|PORT|PATH|"
        "GPL-3\\.0-or-later|Qt|USB|CA|OK)\\b|тег device"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    const auto foreign = [&](QString text) {
        if (language == Language::English) return text.contains(cyrillic);
        for (const QString& name : alsoNames) text.remove(name);
        return text.remove(names).contains(word);
    };
    QStringList found;
    const auto check = [&](const QWidget* w, const QString& text) {
        if (foreign(text)) {
            found << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) +
                         QStringLiteral(": ") + text;
        }
    };
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
        if (w->objectName() == QStringLiteral("language")) continue;
        if (w->isWindow()) check(w, w->windowTitle());
        check(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) check(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check(w, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) check(w, group->title());
        if (auto* line = qobject_cast<QLineEdit*>(w)) check(w, line->placeholderText());
        if (auto* spin = qobject_cast<QSpinBox*>(w)) check(w, spin->suffix());
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) check(w, list->itemText(i));
            if (list->isEditable()) check(w, list->currentText());  // a prompt standing in the line
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) check(w, tabs->tabText(i));
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int i = 0; i < tree->columnCount(); ++i) check(w, tree->headerItem()->text(i));
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                for (int c = 0; c < tree->columnCount(); ++c) check(w, tree->topLevelItem(i)->text(c));
            }
        }
    }
    found.removeDuplicates();
    return found;
}

}  // namespace kestrion::test
