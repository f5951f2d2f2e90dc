/*
 * Drives three setup panels through child widgets found by object name and checks the frames they
 * hand to onFrame. init() gives each test a new general panel, whose frames collect in one shared
 * vector; tests of the other panels build their own panel and a local vector. Where a modal box is
 * expected, closeNextModal() is called before the action that opens it.
 */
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

// After the letter come three digits each for settings 1 to 10, one for list 11, three for 12,
// four each for 13 to 16, and one each for box 17 and lists 18 to 20: 54 in all, then four more.
// Setting 1, at 45, opens them as 045.
constexpr char kStartUpFrame[] = "s0450010020100050010020800050701023300031003900420011003835";

class EditorPanelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TClassChildGroupBox_13E9D90> general;
    // Outlives a single test, since init() does not empty it; write() clears it before its click.
    std::vector<std::string> frames;

    // Null when no child has both this name and this type, and the callers use the result
    // unchecked.
    template <typename T>
    T* setting(int n) const { return general->findChild<T*>(QStringLiteral("setting%1").arg(n)); }
    // Gives the last frame of this click, or an empty text if none came; substr(1, ...) on that
    // would throw.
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
        // Selects the 0 that Backspace left, so that the first typed character replaces it instead
        // of joining it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Types any text, Cyrillic included, one key event per character.
    static void typeText(QWidget* widget, const QString& text) {
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void enter(int n) { QTest::keyClick(setting<QLineEdit>(n), Qt::Key_Return); }
    // Picks a list item with the keyboard.
    static void pick(QComboBox* list, int position) {
        list->setFocus();
        // Moves only downwards, so a position above the current one is never reached. The bound of
        // 8 presses ends the loop when the list stops short.
        for (int i = 0; i < 8 && list->currentIndex() < position; ++i) QTest::keyClick(list, Qt::Key_Down);
    }

private slots:
    void init() {
        general = std::make_unique<TClassChildGroupBox_13E9D90>(nullptr);
        general->onFrame = [this](const std::string& f) {
            frames.push_back(f);
            return true;
        };
        general->startUp();
    }
    void cleanup() { general.reset(); }

    void startUpShowsDefaultsAndWritesThem() {
        // List 11 is left out, as it is no line edit; both arrays must keep the 15 entries the
        // loop counts on.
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

    // The frame is built from confirmed values: 45 goes out as 045 until Enter takes the 100.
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
        // The refused 0 stays on screen for the user to correct, while characters 4 to 6 of the
        // frame still carry the earlier 1.
        QCOMPARE(setting<QLineEdit>(2)->text(), QStringLiteral("0"));
        QCOMPARE(write().substr(4, 3), std::string("001"));
    }

    void fieldsHoldOnlyNumbersAndTheirStarts() {
        // A dollar sign starts a hexadecimal number: $1F is 1 * 16 + 15 = 31, and Enter rewrites
        // the field in decimal. The Z key changes nothing before that.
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
        // Without the leading letter, the indexes below count from setting 1. Lists 11 and 18 are
        // sent counted from one, so position 2 becomes 3; lists 19 and 20 are sent counted from
        // zero, so positions 3 and 1 stay as they are.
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
        // value() gives an empty text for a missing line, so a short log fails the comparison
        // instead of an index check.
        QCOMPARE(lines.value(0), QString::fromLatin1(kStartUpFrame));
        QCOMPARE(lines.value(1), QStringLiteral("g"));
    }

    void alarmClockSaveNeedsModeAndSignal() {
        TClassChildGroupBox_13E9760 alarm(nullptr);
        std::vector<std::string> sent;
        alarm.onFrame = [&](const std::string& f) {
            sent.push_back(f);
            return true;
        };
        alarm.startUp();
        QVERIFY(alarm.findChild<QCheckBox*>(QStringLiteral("alarmEnable"))->isChecked());
        alarm.findChild<QTimeEdit*>(QStringLiteral("alarmTime"))->setTime(QTime(7, 30, 45));

        // With neither list picked yet, saving must bring up a box and send nothing.
        const auto box = closeNextModal();
        alarm.findChild<QPushButton*>(QStringLiteral("saveAlarm"))->click();
        QVERIFY(box->shown);
        QVERIFY(sent.empty());

        pick(alarm.findChild<QComboBox*>(QStringLiteral("alarmMode")), 2);
        pick(alarm.findChild<QComboBox*>(QStringLiteral("alarmSignal")), 2);
        alarm.tick();
        alarm.findChild<QPushButton*>(QStringLiteral("saveAlarm"))->click();
        // 07:30:45 goes out as 0730, without its seconds. The check for an empty vector keeps
        // back() from being called when nothing was sent.
        QCOMPARE(QString::fromStdString(sent.empty() ? "" : sent.back()), QStringLiteral("a07303316B1A"));
    }

    // A button sends the clock and the pickers as they are at the press, not at the latest tick.
    void timeAndDateButtonsSendWhatIsSetAtThePress() {
        QDateTime clock(QDate(2026, 12, 31), QTime(23, 15, 0));
        // The panel gets a function that reads the local clock by reference, so moving the
        // variable moves the panel's time.
        TClassChildGroupBox_13E94A0 panel(nullptr, [&] { return clock; });
        std::vector<std::string> sent;
        panel.onFrame = [&](const std::string& f) {
            sent.push_back(f);
            return true;
        };
        panel.findChild<QPushButton*>(QStringLiteral("synchronise"))->click();
        clock = clock.addSecs(1);  // no tick between: the press still reads the clock
        panel.findChild<QPushButton*>(QStringLiteral("synchronise"))->click();
        panel.findChild<QTimeEdit*>(QStringLiteral("setupTime"))->setTime(QTime(10, 0, 0));
        panel.findChild<QDateEdit*>(QStringLiteral("setupDate"))->setDate(QDate(2000, 1, 1));
        panel.findChild<QPushButton*>(QStringLiteral("setArbitrary"))->click();
        QCOMPARE(sent.size(), std::size_t{3});
        // Time, then day, month and two-digit year: 23:15:00 on 31.12.2026 is 231500 311226. The
        // later checks compare 13 characters, the letter and these twelve digits.
        QCOMPARE(sent[0], std::string("t2315003112268136"));
        QCOMPARE(sent[1].substr(0, 13), std::string("t231501311226"));
        QCOMPARE(sent[2].substr(0, 13), std::string("t100000010100"));
    }

    // The frame keeps two digits of the year, so the picker keeps to 2000..2099.
    void datePickerRefusesYearsTheMeterCannotStore() {
        TClassChildGroupBox_13E94A0 panel(nullptr);
        auto* date = panel.findChild<QDateEdit*>(QStringLiteral("setupDate"));
        const QDate today = date->date();
        for (const QDate& d : {QDate(1999, 12, 31), QDate(2100, 1, 1)}) {
            date->setDate(d);
            QVERIFY2(date->date() != d, qPrintable(d.toString()));
        }
        QCOMPARE(date->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(date->maximumDate(), QDate(2099, 12, 31));
        date->setDate(today);
    }

    // Only choosing an item counts: typing an item's text, then Enter or a mouse click on the
    // send button (which takes the focus from the list), changes nothing.
    void typedListTextNeverCounts() {
        general->show();
        general->activateWindow();
        // The window must be active for the mouse click below to move the keyboard focus for real.
        QVERIFY(QTest::qWaitForWindowActive(general.get()));
        auto* signal = setting<QComboBox>(18);
        signal->setFocus();
        signal->lineEdit()->selectAll();
        typeText(signal->lineEdit(), QStringLiteral("звук+вибро"));
        QCOMPARE(signal->currentText(), QStringLiteral("звук+вибро"));
        QTest::keyClick(signal->lineEdit(), Qt::Key_Return);
        QCOMPARE(write(), std::string(kStartUpFrame));
        // Drops the frame that write() has just caused; the comparison below expects only the one
        // from the mouse click.
        frames.clear();
        auto* button = general->findChild<QPushButton*>(QStringLiteral("writeSettings"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->hasFocus());
        QCOMPARE(frames, std::vector<std::string>{kStartUpFrame});

        TClassChildGroupBox_13E9760 alarm(nullptr);
        std::vector<std::string> sent;
        alarm.onFrame = [&](const std::string& f) {
            sent.push_back(f);
            return true;
        };
        alarm.startUp();
        alarm.show();
        alarm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&alarm));
        auto* mode = alarm.findChild<QComboBox*>(QStringLiteral("alarmMode"));
        mode->setFocus();
        mode->lineEdit()->selectAll();
        typeText(mode->lineEdit(), QStringLiteral("однократно"));
        QTest::keyClick(mode->lineEdit(), Qt::Key_Return);
        // A signal is chosen here, so that the typed but never chosen mode is what holds the save
        // back.
        pick(alarm.findChild<QComboBox*>(QStringLiteral("alarmSignal")), 0);
        mode->setFocus();
        const auto box = closeNextModal();
        QTest::mouseClick(alarm.findChild<QPushButton*>(QStringLiteral("saveAlarm")), Qt::LeftButton);
        QVERIFY(box->shown);  // "choose a mode and a signal"
        QVERIFY(sent.empty());
    }

    // The mark depends on the value, not on the act of typing: it appears when the typed number
    // differs from the captured one and goes when they agree again or Enter is accepted.
    void unconfirmedFieldIsMarkedWithoutTouchingItsText() {
        QLineEdit* field = setting<QLineEdit>(1);
        const auto marked = [field] { return field->property("unconfirmed").toBool(); };
        QVERIFY(!marked());
        QCOMPARE(field->toolTip(), QString());
        type(1, QStringLiteral("100"));
        QVERIFY(marked());
        QCOMPARE(field->toolTip(), QStringLiteral("Нажмите Enter, чтобы принять значение"));
        QCOMPARE(field->text(), QStringLiteral("100"));

        type(1, QStringLiteral("201"));
        closeNextModal();
        enter(1);  // refused: the captured value stays 45
        QVERIFY(marked());
        QCOMPARE(field->text(), QStringLiteral("201"));

        type(1, QStringLiteral("45"));  // back to the captured value
        QVERIFY(!marked());
        // 0x also starts a hexadecimal number: 3 * 16 + 12 = 60.
        type(1, QStringLiteral("0x3C"));
        QVERIFY(marked());
        enter(1);
        QVERIFY(!marked());
        QCOMPARE(field->text(), QStringLiteral("60"));
        QCOMPARE(field->toolTip(), QString());
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::EditorPanelsTest)
#include "editor_panels_test.moc"
