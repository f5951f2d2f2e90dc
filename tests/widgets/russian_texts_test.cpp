// The windows speak Russian: a failure is worded in Russian whatever its kind, with the facts
// that say what to do, and Qt's own buttons are Russian too.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "widgets/failure_text.h"
#include "widgets/qt_texts.h"

namespace kestrion {

// Each private slot is run by QtTest as a test of its own. The first puts a table of made-up
// failures through failureText and checks each sentence both ways: what it has to name, and that
// no other Latin words are left in it. The second installs the translations and reads the texts
// off real dialog buttons.
class RussianTextsTest : public QObject {
    Q_OBJECT

private slots:
    void eachFailureIsToldInRussianWithItsFacts() {
        using Kind = ReadingFailure::Kind;
        const std::string dev = "/dev/ttyUSB0";
        // Every port failure carries the same system words, "Something odd" and 99. Only the
        // "system's words" case lists them as facts, so a sentence of another kind that let
        // "Something odd" through fails the Latin check below.
        const auto port = [&](FailureKind kind, DeviceFacts facts = {}) {
            return ReadingFailure{.kind = Kind::Port, .device = dev, .error = {kind, 99, "Something odd"}, .facts = facts};
        };
        struct Case {
            const char* what;
            ReadingFailure failure;
            QStringList facts;  // what the sentence must name
        };
        // PermissionDenied stands here three times because the facts change the advice: outside
        // the group the sentence has to give the usermod command, inside it the ls command, and
        // with no group known just the device.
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
        // ё and Ё are listed apart because they lie outside the ranges а-я and А-Я in Unicode.
        const QRegularExpression cyrillic(QStringLiteral("[а-яА-ЯёЁ]"));
        for (const auto& c : cases) {
            const QString text = failureText(c.failure);
            QVERIFY2(text.contains(cyrillic), c.what);
            for (const auto& fact : c.facts) QVERIFY2(text.contains(fact), qPrintable(QString(c.what) + ": " + text));
            // Only the facts, commands and the device are Latin: no English sentence slips through.
            QString rest = text;
            // Facts go before the device name: "ls -l /dev/ttyUSB0" contains that name and would
            // no longer match once it was cut out.
            for (const auto& fact : c.facts) rest.remove(fact);
            rest.remove(QString::fromStdString(dev));
            QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(QString(c.what) + ": " + text));
        }
        // No failure gives no text; QString compares null and empty as equal, so either passes.
        QCOMPARE(failureText({.kind = Kind::None}), QString());
    }

    void qtsOwnButtonsAreRussian() {
        QVERIFY(installQtTexts(*QCoreApplication::instance()));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        // text() keeps the '&' that marks the mnemonic letter, so the expected text has it too.
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
        QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::RussianTextsTest)
#include "russian_texts_test.moc"
