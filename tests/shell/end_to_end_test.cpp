// The real window against kestrion-sim: on a private device folder, or under Wine on the
// COM5 that with_wine_meter.sh links to the simulator.
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "modal_closer.h"
#include "protocol/settle_wait.h"
#include "settings/general_settings.h"

#ifndef _WIN32
#include <unistd.h>
#endif
#include "serial/platform_serial_channel.h"
#include "shell/main_window.h"

namespace kestrion {

// Qt Test runs the private slots in the order they are declared, with initTestCase before and
// cleanupTestCase after them. All tests share one window and one simulator, so later tests build
// on the port chosen and the values written by earlier ones.
class EndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir devices;
    QProcess simulator;
    // Created in initTestCase, once the device folder is set and the simulator is ready.
    std::unique_ptr<TClassMainForm_137CA10> window;

    // Finds a label by its object name, "value:" plus the target. A missing label gives a text
    // that fails the comparison readably instead of a null pointer being followed.
    QString value(const char* target) const {
        auto* label = window->findChild<QLabel*>(QStringLiteral("value:") + QLatin1String(target));
        return label ? label->text() : QStringLiteral("<missing>");
    }

private slots:
    void initTestCase() {
#ifndef _WIN32
        QVERIFY(devices.isValid());
        // Makes port 100 resolve to ttyUSB0 inside the temporary folder, which is the name the
        // simulator is told to link.
        qputenv("KESTRION_DEV_DIR", devices.path().toUtf8());
        simulator.start(QStringLiteral(KESTRION_SIM), {QStringLiteral("--link"), devices.filePath(QStringLiteral("ttyUSB0"))});
        QVERIFY(simulator.waitForReadyRead(5000));  // its first line: the terminal is ready
#endif

        window = std::make_unique<TClassMainForm_137CA10>(TClassMainForm_137CA10::Link{
            makeSerialChannel(115200), makeSerialChannel(9600), std::make_unique<SteadySettleWait>()});
        window->startUp();
        window->show();
    }
    void cleanupTestCase() {
        // The window goes first, while the simulator at the other end still runs. Where the
        // simulator was not started from here, its state is NotRunning and the rest is skipped.
        window.reset();
        if (simulator.state() != QProcess::NotRunning) {
            simulator.terminate();
            simulator.waitForFinished(5000);
        }
    }

    void selectingThePortShowsTheMetersValues() {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("portList"));
#ifdef _WIN32
        const auto found = list->findItems(QStringLiteral("Port 5"), Qt::MatchExactly);  // Wine may list COM1 too
#else
        const auto found = list->findItems(QStringLiteral("Port 100"), Qt::MatchExactly);
        // The private folder holds just the simulator's link, so exactly one port may be listed.
        QCOMPARE(list->count(), 1);
#endif
        QCOMPARE(found.size(), 1);
        // Set up before the action, because a modal box would block inside the call that opens it.
        // The shown flag then tells whether one appeared.
        const auto box = closeNextModal();
        // The labels are compared straight afterwards, so the meter must have been read and shown
        // by the time this call returns.
        list->setCurrentItem(found.front());
        QVERIFY(!box->shown);
        QCOMPARE(value("settings/28"), QStringLiteral("45 мкР/ч"));
        QCOMPARE(value("alarm-clock/1"), QStringLiteral("ежедневно"));
        QVERIFY(value("background").endsWith(QStringLiteral(" мкР/ч")));
        QCOMPARE(value("climate/1"), QStringLiteral("745.2/740.8/752.1"));
    }

    void writtenSettingsAlarmAndClockComeBackInTheStatus() {
        auto* general = window->findChild<TClassChildGroupBox_13E9D90*>();
        auto* threshold = general->findChild<QLineEdit*>(QStringLiteral("setting1"));
        // Selecting the old text lets the typed digits replace it, and Return confirms the number
        // before the write button is pressed.
        threshold->selectAll();
        QTest::keyClicks(threshold, QStringLiteral("120"));
        QTest::keyClick(threshold, Qt::Key_Return);
        general->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();

        auto* alarm = window->findChild<TClassChildGroupBox_13E9760*>();
        alarm->findChild<QTimeEdit*>(QStringLiteral("alarmTime"))->setTime(QTime(6, 45));
        // Key presses count as a user's choice in a combo box; setting the index from code would
        // not emit its activated signal.
        for (const char* name : {"alarmMode", "alarmSignal"}) {
            auto* list = alarm->findChild<QComboBox*>(QLatin1String(name));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);  // the second item
        }
        // The time is captured at a tick, so this call carries 06:45 into the frame without
        // waiting for a timer.
        alarm->tick();
        alarm->findChild<QPushButton*>(QStringLiteral("saveAlarm"))->click();

        auto* clock = window->findChild<TClassChildGroupBox_13E94A0*>();
        clock->findChild<QTimeEdit*>(QStringLiteral("setupTime"))->setTime(QTime(23, 15, 0));
        clock->findChild<QDateEdit*>(QStringLiteral("setupDate"))->setDate(QDate(2026, 12, 31));
        // As with the alarm, the edited time and date must be captured by a tick before the button
        // sends them.
        clock->tick();
        clock->findChild<QPushButton*>(QStringLiteral("setArbitrary"))->click();

        const auto box = closeNextModal();
        window->findChild<QPushButton*>(QStringLiteral("refreshButton"))->click();
        QVERIFY(!box->shown);
        QCOMPARE(value("settings/28"), QStringLiteral("120 мкР/ч"));
        QCOMPARE(value("alarm-clock/0"), QStringLiteral("06:45"));
        QCOMPARE(value("alarm-clock/1"), QStringLiteral("однократно"));
        QCOMPARE(value("alarm-clock/2"), QStringLiteral("вибро"));
        QCOMPARE(value("time-date/1"), QStringLiteral("31.12.26"));
        // The last digit is left open because time passes between setting the clock and reading it
        // back; the prefix allows for just under ten seconds.
        QVERIFY(value("time-date/0").startsWith(QStringLiteral("23:15:0")));

        // The log has its newest entry first, so the refresh's "g" leads and the frames follow in
        // reverse order of the clicks: clock, alarm, settings.
        const auto log = general->findChild<QPlainTextEdit*>(QStringLiteral("commandLog"))->toPlainText().split('\n');
        QCOMPARE(log.value(0), QStringLiteral("g"));
        QVERIFY(log.value(1).startsWith(QStringLiteral("t231500311226")));
        // 06:45, then the second mode and second signal as codes 2 and 2, then 1 for switched on.
        QVERIFY(log.value(2).startsWith(QStringLiteral("a0645221")));
        QVERIFY(log.value(3).startsWith(QStringLiteral("s120")));
    }

    // The meter changed behind the window's back (contrast 99): after a refresh, writing one
    // setting with "Записать только изменённые" keeps the meter's contrast.
    void writingOnlyTheChangedKeepsTheMetersValues() {
#ifdef _WIN32
        QSKIP("writes to the simulator's terminal from the test");
#else
        // A separate settings object supplies the start-up values. With the two changes below, the
        // array describes what the meter should hold after the write.
        GeneralSettings startUp;
        startUp.startUp();
        std::array<std::string, kSettingCount> meter;
        for (int i = 0; i < kSettingCount; ++i) meter[static_cast<std::size_t>(i)] = startUp.captured(i);
        meter[0] = "120";  // as the test before wrote it
        // Index 9 is the contrast, sent with three digits. Its label is "settings/8", because the
        // status labels are numbered differently from the payload.
        meter[9] = "099";
        // The window holds the port exclusively (TIOCEXCL), which only root may pass.
        if (::geteuid() != 0) QSKIP("only root may write to the port the window holds");
        QFile terminal(devices.filePath(QStringLiteral("ttyUSB0")));
        // Unbuffered, so the frame goes to the terminal in the write call and does not wait in
        // QFile.
        QVERIFY(terminal.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        terminal.write(QByteArray::fromStdString(settingsFrame(meter)));
        terminal.close();
        // Gives the simulator time to take in the frame before the refresh asks for its values.
        QTest::qWait(500);

        auto box = closeNextModal();
        window->findChild<QPushButton*>(QStringLiteral("refreshButton"))->click();
        QCoreApplication::processEvents();  // the closer's turn, before another box is asked for
        QVERIFY(!box->shown);
        QCOMPARE(value("settings/8"), QStringLiteral("99"));
        auto* general = window->findChild<TClassChildGroupBox_13E9D90*>();
        auto* brightness = general->findChild<QLineEdit*>(QStringLiteral("setting8"));
        brightness->selectAll();
        QTest::keyClicks(brightness, QStringLiteral("90"));
        QTest::keyClick(brightness, Qt::Key_Return);
        // A box is expected this time, and the text names the button to press in it. The check on
        // shown below fails if the window wrote without asking.
        box = closeNextModal(QStringLiteral("Записать только изменённые"));
        general->findChild<QPushButton*>(QStringLiteral("writeSettings"))->click();
        QVERIFY(box->shown);

        box = closeNextModal();
        window->findChild<QPushButton*>(QStringLiteral("refreshButton"))->click();
        QVERIFY(!box->shown);
        // Read back from the meter, so this shows that the write left the contrast alone.
        QCOMPARE(value("settings/8"), QStringLiteral("99"));
        // The edit named setting8 is index 7 here. The logged frame must carry all settings: 120
        // and 099 as the meter had them and the new 090. A frame made from start-up values would
        // carry 070 for the contrast.
        meter[7] = "090";
        const auto log = general->findChild<QPlainTextEdit*>(QStringLiteral("commandLog"))->toPlainText();
        QVERIFY2(log.contains(QString::fromStdString(settingsFrame(meter))), qPrintable(log));
#endif
    }
};

}  // namespace kestrion

// Supplies main, which creates the application object that widgets need and then runs the slots
// above.
QTEST_MAIN(kestrion::EndToEndTest)
#include "end_to_end_test.moc"
