#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "editors/alarm_clock_setup_panel.h"
#include "editors/general_settings_panel.h"
#include "editors/time_date_setup_panel.h"
#include "shell/modal_closer.h"

namespace kestrion {

constexpr char kStartUpFrame[] = "s0450010020100050010020800050701023300031003900420011003835";

class EditorPanelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TClassChildGroupBox_13E9D90> general;
    std::vector<std::string> frames;

    template <typename T>
    T* setting(int n) const { return general->findChild<T*>(QStringLiteral("setting%1").arg(n)); }
    std::string write() {
        frames.clear();
        general->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        return frames.empty() ? std::string() : frames.back();
    }
    // Replaces a field's text by typing, as a user does.
    void type(int n, const QString& text) {
        QLineEdit* field = setting<QLineEdit>(n);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);  // the field shows "0" at once
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    void enter(int n) { QTest::keyClick(setting<QLineEdit>(n), Qt::Key_Return); }
    // Picks a list item with the keyboard.
    static void pick(QComboBox* list, int position) {
        list->setFocus();
        for (int i = 0; i < 8 && list->currentIndex() < position; ++i) QTest::keyClick(list, Qt::Key_Down);
    }

private slots:
    void init() {
        general = std::make_unique<TClassChildGroupBox_13E9D90>(nullptr);
        general->onFrame = [this](const std::string& f) { frames.push_back(f); };
        general->startUp();
    }
    void cleanup() { general.reset(); }

    void startUpShowsDefaultsAndWritesThem() {
        const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16};
        const char* shown[] = {"45", "1", "2", "10", "5", "1", "2", "80", "5", "70", "23", "3000", "3100", "3900", "4200"};
        for (int i = 0; i < 15; ++i) QCOMPARE(setting<QLineEdit>(numbers[i])->text(), QString::fromLatin1(shown[i]));
        QCOMPARE(setting<QComboBox>(11)->currentText(), QStringLiteral("33"));
        QCOMPARE(setting<QComboBox>(18)->currentText(), QStringLiteral("звук"));
        QCOMPARE(setting<QComboBox>(19)->currentText(), QStringLiteral("выключен"));
        QCOMPARE(setting<QComboBox>(20)->currentText(), QStringLiteral("100"));
        QVERIFY(setting<QCheckBox>(17)->isChecked());
        QCOMPARE(write(), std::string(kStartUpFrame));
    }

    void typedButUnconfirmedValuesAreNotSent() {
        type(1, QStringLiteral("100"));
        QCOMPARE(write().substr(1, 3), std::string("045"));
        enter(1);
        QCOMPARE(write().substr(1, 3), std::string("100"));
    }

    void outOfRangeWarnsAndKeepsThePreviousValue() {
        type(2, QStringLiteral("0"));
        const auto box = closeNextModal();
        enter(2);
        QVERIFY(box->shown);
        QCOMPARE(box->title, QStringLiteral("Внимание!"));
        QCOMPARE(box->text, QStringLiteral("Требуется значение в пределах 1..100"));
        QCOMPARE(setting<QLineEdit>(2)->text(), QStringLiteral("0"));
        QCOMPARE(write().substr(4, 3), std::string("001"));
    }

    void fieldsHoldOnlyNumbersAndTheirStarts() {
        type(8, QStringLiteral("$1F"));
        QTest::keyClick(setting<QLineEdit>(8), Qt::Key_Z);
        QCOMPARE(setting<QLineEdit>(8)->text(), QStringLiteral("$1F"));
        enter(8);
        QCOMPARE(setting<QLineEdit>(8)->text(), QStringLiteral("31"));
        QCOMPARE(write().substr(22, 3), std::string("031"));
        QTest::keyClick(setting<QLineEdit>(8), Qt::Key_Z);  // undo goes back to the last typed text
        QCOMPARE(setting<QLineEdit>(8)->text(), QStringLiteral("$1F"));

        setting<QLineEdit>(1)->setFocus();
        setting<QLineEdit>(1)->selectAll();
        QTest::keyClick(setting<QLineEdit>(1), Qt::Key_Backspace);
        QCOMPARE(setting<QLineEdit>(1)->text(), QStringLiteral("0"));  // never empty

        type(8, QStringLiteral("$FF"));
        enter(8);
        QCOMPARE(setting<QLineEdit>(8)->text(), QStringLiteral("255"));
        QCOMPARE(write().substr(22, 3), std::string("255"));
    }

    void listPicksAndTheBoxChangeTheirPositions() {
        pick(setting<QComboBox>(18), 2);
        pick(setting<QComboBox>(19), 3);
        pick(setting<QComboBox>(11), 2);
        pick(setting<QComboBox>(20), 1);
        setting<QCheckBox>(17)->click();
        const std::string payload = write().substr(1, 54);
        QCOMPARE(payload[51], '3');
        QCOMPARE(payload[52], '3');
        QCOMPARE(payload[30], '3');
        QCOMPARE(payload[53], '1');
        QCOMPARE(payload[50], '0');
    }

    void commandLogPutsTheNewestOnTop() {
        general->logSent("g");
        general->logSent(kStartUpFrame);
        const auto lines = general->findChild<QPlainTextEdit*>(QStringLiteral("commandLog"))->toPlainText().split('\n');
        QCOMPARE(lines.value(0), QString::fromLatin1(kStartUpFrame));
        QCOMPARE(lines.value(1), QStringLiteral("g"));
    }

    void alarmClockSaveNeedsModeAndSignal() {
        TClassChildGroupBox_13E9760 alarm(nullptr);
        std::vector<std::string> sent;
        alarm.onFrame = [&](const std::string& f) { sent.push_back(f); };
        alarm.startUp();
        QVERIFY(alarm.findChild<QCheckBox*>(QStringLiteral("alarmEnable"))->isChecked());
        alarm.findChild<QTimeEdit*>(QStringLiteral("alarmTime"))->setTime(QTime(7, 30, 45));

        const auto box = closeNextModal();
        alarm.findChild<QPushButton*>(QStringLiteral("saveAlarm"))->click();
        QVERIFY(box->shown);
        QVERIFY(sent.empty());

        pick(alarm.findChild<QComboBox*>(QStringLiteral("alarmMode")), 2);
        pick(alarm.findChild<QComboBox*>(QStringLiteral("alarmSignal")), 2);
        alarm.tick();
        alarm.findChild<QPushButton*>(QStringLiteral("saveAlarm"))->click();
        QCOMPARE(QString::fromStdString(sent.empty() ? "" : sent.back()), QStringLiteral("a07303316B1A"));
    }

    void timeAndDateFramesUseTheLatestTick() {
        QDateTime clock(QDate(2026, 12, 31), QTime(23, 15, 0));
        TClassChildGroupBox_13E94A0 panel(nullptr, [&] { return clock; });
        std::vector<std::string> sent;
        panel.onFrame = [&](const std::string& f) { sent.push_back(f); };
        panel.findChild<QPushButton*>(QStringLiteral("synchronise"))->click();  // captured at creation already
        panel.findChild<QTimeEdit*>(QStringLiteral("setupTime"))->setTime(QTime(0, 0, 0));
        panel.findChild<QDateEdit*>(QStringLiteral("setupDate"))->setDate(QDate(2000, 1, 1));
        panel.findChild<QPushButton*>(QStringLiteral("setArbitrary"))->click();  // no tick yet: old picker values
        panel.tick();
        panel.findChild<QPushButton*>(QStringLiteral("setArbitrary"))->click();
        QCOMPARE(sent.size(), std::size_t{3});
        QCOMPARE(sent[0], std::string("t2315003112268136"));
        QCOMPARE(sent[1], std::string("t2315003112268136"));
        QCOMPARE(sent[2].substr(0, 13), std::string("t000000010100"));
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::EditorPanelsTest)
#include "editor_panels_test.moc"
