// The windows speak Russian, or English when asked: a failure is worded in the language
// whatever its kind, with the facts that say what to do, and Qt's own buttons follow.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "widgets/failure_text.h"
#include "widgets/shown_texts.h"
#include "widgets/ui_language.h"

namespace kestrion {

class LanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void eachFailureIsToldInTheLanguageWithItsFacts_data() { test::eachLanguage(); }
    void eachFailureIsToldInTheLanguageWithItsFacts() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        using Kind = ReadingFailure::Kind;
        const std::string dev = "/dev/ttyUSB0";
        const auto port = [&](FailureKind kind, DeviceFacts facts = {}) {
            return ReadingFailure{.kind = Kind::Port, .device = dev, .error = {kind, 99, "Something odd"}, .facts = facts};
        };
        struct Case {
            const char* what;
            ReadingFailure failure;
            QStringList facts;  // what the sentence must name
        };
        const Case cases[] = {
            {"no port", {.kind = Kind::NoPort}, {}},
            {"not in the group", port(FailureKind::PermissionDenied, {"dialout", false, {}}),
             {"«dialout»", "/dev/ttyUSB0", "sudo usermod -aG dialout $USER"}},
            {"in the group", port(FailureKind::PermissionDenied, {"dialout", true, {}}), {"«dialout»", "ls -l /dev/ttyUSB0"}},
            {"group unknown", port(FailureKind::PermissionDenied), {"/dev/ttyUSB0"}},
            {"held by a process", port(FailureKind::InUse, {"", false, DeviceHolder{4242, "minicom"}}), {"minicom", "4242"}},
            {"held, holder unseen", port(FailureKind::InUse), {}},
            {"missing", port(FailureKind::NoSuchDevice), {"/dev/ttyUSB0"}},
            {"a file", port(FailureKind::NotSerial), {"/dev/ttyUSB0"}},
            {"unplugged", port(FailureKind::Gone), {}},
            {"slow to take", port(FailureKind::TimedOut), {}},
            {"the system's words", port(FailureKind::Other), {"Something odd", "99"}},
            {"silent", {.kind = Kind::NoAnswer, .device = dev}, {}},
            {"short", {.kind = Kind::Incomplete, .device = dev, .received = 120}, {"120", "233"}},
            {"noise", {.kind = Kind::NotStatus, .device = dev}, {}},
            {"overran", {.kind = Kind::Overran, .device = dev}, {}},
        };
        const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
        for (const auto& c : cases) {
            const QString text = failureText(c.failure);
            QVERIFY2(text.contains(cyrillic) != english, qPrintable(QString(c.what) + ": " + text));
            for (QString fact : c.facts) {
                if (english) fact.replace(QStringLiteral("«"), QStringLiteral("“")).replace(QStringLiteral("»"), QStringLiteral("”"));
                QVERIFY2(text.contains(fact), qPrintable(QString(c.what) + ": " + text));
            }
            if (english) continue;
            // Only the facts, commands and the device are Latin: no English sentence slips through.
            QString rest = text;
            for (const auto& fact : c.facts) rest.remove(fact);
            rest.remove(QString::fromStdString(dev));
            QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(QString(c.what) + ": " + text));
        }
        QCOMPARE(failureText({.kind = Kind::None}), QString());
    }

    void qtsOwnButtonsFollowTheLanguage() {
        const auto cancel = [] {
            QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
            return buttons.button(QDialogButtonBox::Cancel)->text() + QLatin1Char('|') +
                   buttons.button(QDialogButtonBox::Yes)->text();
        };
        QVERIFY(useLanguage(*QCoreApplication::instance(), Language::Russian));
        QCOMPARE(cancel(), QStringLiteral("Отмена|&Да"));
        QVERIFY(useLanguage(*QCoreApplication::instance(), Language::English));
        QCOMPARE(cancel(), QStringLiteral("Cancel|&Yes"));
        QVERIFY(useLanguage(*QCoreApplication::instance(), Language::Russian));
        QCOMPARE(uiLanguage(), Language::Russian);
    }

    // --lang is taken out of the arguments wherever it stands, in either spelling, and the
    // rest keeps its order (the monitor window reads a recording's path from the last one).
    void theLanguageOptionIsTakenOutOfTheArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language");  // "!" when refused
        QTest::addColumn<QStringList>("rest");
        QTest::newRow("none") << QStringList{"week.csv"} << "" << QStringList{"week.csv"};
        QTest::newRow("before a file") << QStringList{"--lang", "en", "week.csv"} << "en" << QStringList{"week.csv"};
        QTest::newRow("last") << QStringList{"--at-login", "--lang", "ru"} << "ru" << QStringList{"--at-login"};
        QTest::newRow("joined") << QStringList{"--lang=en", "week.csv"} << "en" << QStringList{"week.csv"};
        QTest::newRow("no value") << QStringList{"week.csv", "--lang"} << "!" << QStringList{};
        QTest::newRow("no language") << QStringList{"--lang", "de"} << "!" << QStringList{};
        QTest::newRow("a locale") << QStringList{"--lang=en_GB"} << "!" << QStringList{};
    }
    void theLanguageOptionIsTakenOutOfTheArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(QStringList, rest);
        arguments.prepend(QStringLiteral("kestrion-monitor"));
        std::vector<QByteArray> bytes;
        for (const auto& a : arguments) bytes.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (auto& b : bytes) argv.push_back(b.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(arguments.size());
        if (language == QStringLiteral("!")) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, takeLanguageOption(argc, argv.data()));
            return;
        }
        const auto taken = takeLanguageOption(argc, argv.data());
        QCOMPARE(taken ? QString::fromLatin1(languageName(*taken)) : QString(), language);
        QStringList left;
        for (int i = 1; i < argc; ++i) left << QString::fromUtf8(argv[static_cast<std::size_t>(i)]);
        QCOMPARE(left, rest);
        QCOMPARE(argv[static_cast<std::size_t>(argc)], nullptr);
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::LanguagesTest)
#include "languages_test.moc"
