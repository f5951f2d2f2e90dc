// The monitor window against kestrion-sim: charts at the meter's values, recording, an
// outage as a break, an opened recording, and the PC-side alarm. Under Wine the simulator
// is on the COM5 that with_wine_meter.sh links to it, reporting 27 µR/h.
#include <QCheckBox>
#include <QDate>
#include <QStandardPaths>
#include <QDir>
#include <QFileDialog>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QScrollArea>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <fstream>
#ifndef _WIN32
#include <sys/resource.h>
#else
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "../shell/modal_closer.h"
#include "monitor/file_path.h"
#include "monitor_ui/station_panel.h"
#ifdef KESTRION_NETWORK_OUTPUTS
#include <QTreeWidget>

#include "memory_secret_store.h"
#endif
#include "publishing_filler.h"
#include "monitor/recording/csv_format.h"
#include "monitor_ui/autostart.h"
#include "monitor_ui/monitor_window.h"
#include "monitor_ui/notice_banner.h"
#include "monitor/recording/sample_history.h"
#include "monitor_ui/sample_dialog.h"
#include "monitor_ui/station_settings.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "serial/port_names.h"
#include "version.h"
#include "widgets/shown_texts.h"
#include "widgets/text_fit.h"

namespace kestrion {

#ifdef _WIN32
const QString kMeterPort = QStringLiteral("Port 5");
#else
const QString kMeterPort = QStringLiteral("Port 100");
#endif

// The window's room on a laptop: 1366×768 and 1280×720 at 100, 125 and 150 %, less a
// 40-pixel task bar, in the window's own pixels.
std::vector<QSize> laptopRooms() {
    std::vector<QSize> rooms;
    for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)}) {
        for (const double scale : {1.0, 1.25, 1.5}) {
            rooms.emplace_back(static_cast<int>(screen.width() / scale), static_cast<int>((screen.height() - 40) / scale));
        }
    }
    return rooms;
}

// At each room, no horizontal scroll bar, and every control shown lies within the window's
// width: what does not is named, with the room.
QStringList outOfReach(QWidget& window) {
    QStringList out;
    auto* fit = window.findChild<QScrollArea*>(QStringLiteral("fit"));
    for (const QSize room : laptopRooms()) {
        window.resize(room);
        QCoreApplication::processEvents();
        const QString at = QStringLiteral("%1x%2: ").arg(room.width()).arg(room.height());
        if (window.size() != room) {
            // Windows keeps a window within its screen; the test's screen under Wine is 1280 wide.
            const QSize screen = window.screen()->geometry().size();
            if (room.width() > screen.width() || room.height() > screen.height()) continue;
            out << at + QStringLiteral("the window is %1x%2").arg(window.width()).arg(window.height());
        }
        if (fit->horizontalScrollBar()->isVisible()) out << at + QStringLiteral("a horizontal scroll bar");
        for (QWidget* control : fit->widget()->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&window) || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<QComboBox*>(control) ||
                                                    qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
                                                    qobject_cast<QTreeWidget*>(control))) {
                continue;
            }
            const int right = control->mapTo(fit->viewport(), QPoint(control->width(), 0)).x();
            if (right > fit->viewport()->width()) out << at + control->objectName() + QStringLiteral(" ends at %1").arg(right);
        }
    }
    return out;
}

class MonitorWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir devices;
    QProcess simulator;
    std::unique_ptr<SerialChannel> probe = makeSerialChannel(kProbeBaud);
    std::unique_ptr<MonitorWindow> window;
    int beeps = 0;

    void startSimulator([[maybe_unused]] const QStringList& more = {}) {  // none under Wine
#ifndef _WIN32  // under Wine the wrapper runs it
        simulator.start(QStringLiteral(KESTRION_SIM), QStringList{QStringLiteral("--link"), devices.filePath(QStringLiteral("ttyUSB0")),
                                                                  QStringLiteral("--background"), QStringLiteral("27")} + more);
        QVERIFY(simulator.waitForReadyRead(5000));
#endif
    }
    template <typename T>
    T* find(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    template <typename T>
    static T* within(QWidget* parent, const char* name) { return parent->findChild<T*>(QString::fromLatin1(name)); }
    QString text(const char* label) const { return find<QLabel>(label)->text(); }
    // Every point of the dose line, stretch by stretch.
    std::vector<QList<QPointF>> dose() const { return window->doseChart()->stretches(0); }
    qsizetype dosePoints() const {
        qsizetype n = 0;
        for (const auto& s : dose()) n += s.size();
        return n;
    }
    void start(const QString& csv = {}) {
        find<QComboBox>("ports")->setCurrentText(kMeterPort);
        find<QSpinBox>("interval")->setValue(1);
        find<QComboBox>("recordMode")->setCurrentIndex(csv.isEmpty() ? 2 : 1);  // none, or the one file
        find<QLineEdit>("csvPath")->setText(csv);
        find<QPushButton>("startStop")->click();
    }
    void stop() { find<QPushButton>("startStop")->click(); }
    // A recording of dose rates every `step` seconds from kRecorded, opened and drawn.
    static constexpr std::int64_t kRecorded = 1'790'000'000;  // a past September
    QString openDoses(const QString& name, const std::vector<double>& doses, int step = 10) {
        const QString path = devices.filePath(name);
        std::ofstream out(filePath(path.toStdString()), std::ios::binary);  // '\n' ends a row, as the monitor writes them
        out << csvHeader() << '\n';
        for (std::size_t i = 0; i < doses.size(); ++i) {
            Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(kRecorded + step * static_cast<int>(i))), 60, {}};
            r.values[0] = doses[i];
            out << csvRow(r) << '\n';
        }
        out.close();
        window->openRecording(path);
        if (!QTest::qWaitFor([this] { return !window->opening(); }, 10000)) return {};
        return path;
    }
    static std::vector<double> heights(const std::vector<QList<QPointF>>& stretches) {
        std::vector<double> out;
        for (const auto& stretch : stretches) {
            for (const auto& point : stretch) out.push_back(point.y());
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(devices.isValid());
        qputenv("KESTRION_DEV_DIR", devices.path().toUtf8());
        qputenv("HOME", devices.path().toUtf8());  // the documents folder, where the window records by default
        QStandardPaths::setTestModeEnabled(true);  // QSettings of the test's own
        // Qt's own file dialogs, which a test can answer; Windows' would wait for a person.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        startSimulator();
    }
    void init() {
        window = std::make_unique<MonitorWindow>(*probe);
        window->beep = [this] { ++beeps; };
        beeps = 0;
        window->show();
    }
    void cleanup() { window.reset(); }
    void cleanupTestCase() {
        if (simulator.state() == QProcess::NotRunning) return;
        simulator.terminate();
        simulator.waitForFinished(5000);
    }

    void listsThePortsAsTheMainWindowDoes() {
        auto* ports = find<QComboBox>("ports");
        const int meter = ports->findText(kMeterPort);
        QVERIFY(meter >= 0);
#ifndef _WIN32
        QCOMPARE(ports->count(), 1);
        QCOMPARE(ports->itemData(meter, Qt::ToolTipRole).toString(), devices.filePath(QStringLiteral("ttyUSB0")));
#endif
        QCOMPARE(find<QSpinBox>("interval")->maximum(), 3600);
    }

    // Ports come and go without a restart: a meter plugged in after the window started shows
    // within 2 s and is read; when it goes away its port stays chosen, marked, and holds the
    // choice when it comes back.
    void aMeterPluggedInLateIsListedAndReadWithoutARestart() {
#ifdef _WIN32
        QSKIP("the simulator belongs to the Wine wrapper, which cannot start it mid-test; see the next test");
#else
        QTemporaryDir late;
        qputenv("KESTRION_DEV_DIR", late.path().toUtf8());
        const auto restore = qScopeGuard([this] { qputenv("KESTRION_DEV_DIR", devices.path().toUtf8()); });
        monitorSettings().remove(QStringLiteral("port"));  // no port remembered, so none listed
        window = std::make_unique<MonitorWindow>(*probe);
        window->show();
        auto* ports = find<QComboBox>("ports");
        QCOMPARE(ports->count(), 0);
        QVERIFY2(text("status").contains(QStringLiteral("kestrion-cli doctor")), qPrintable(text("status")));

        QProcess meter;
        const auto plugIn = [&] {
            meter.start(QStringLiteral(KESTRION_SIM), {QStringLiteral("--link"), late.filePath(QStringLiteral("ttyUSB3")),
                                                      QStringLiteral("--background"), QStringLiteral("27")});
            return meter.waitForReadyRead(5000);
        };
        const auto tip = [&] { return ports->itemData(ports->findText(QStringLiteral("Port 103")), Qt::ToolTipRole).toString(); };
        QVERIFY(plugIn());
        QTRY_COMPARE_WITH_TIMEOUT(tip(), late.filePath(QStringLiteral("ttyUSB3")), 2000);
        QCOMPARE(text("status"), QString());  // the hint is gone with the reason for it
        ports->setCurrentText(QStringLiteral("Port 103"));
        find<QSpinBox>("interval")->setValue(1);
        find<QPushButton>("startStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 1, 10000);
        stop();

        meter.terminate();
        QVERIFY(meter.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(tip().startsWith(QStringLiteral("Порт пропал")), 2000);
        QCOMPARE(ports->currentText(), QStringLiteral("Port 103"));
        QVERIFY(plugIn());
        QTRY_COMPARE_WITH_TIMEOUT(tip(), late.filePath(QStringLiteral("ttyUSB3")), 2000);
        QCOMPARE(ports->currentText(), QStringLiteral("Port 103"));
        QCOMPARE(ports->count(), 1);
        meter.terminate();
        meter.waitForFinished(5000);
#endif
    }

    // On Windows the list is brought up to date at WM_DEVICECHANGE, which Windows sends to
    // every top-level window when a port comes or goes.
    // A meter unplugged when the window opens keeps its port chosen, grey, and remembered: the
    // first port listed does not take its place.
    void theRememberedPortIsKeptWhileItIsAway() {
        monitorSettings().setValue(QStringLiteral("port"), QStringLiteral("Port 77"));
        window = std::make_unique<MonitorWindow>(*probe);
        auto* ports = find<QComboBox>("ports");
        QCOMPARE(ports->currentText(), QStringLiteral("Port 77"));
        QCOMPARE(ports->itemData(ports->currentIndex(), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        QVERIFY(ports->findText(kMeterPort) >= 0);  // the ports there are, listed as ever
        window.reset();  // its settings kept as it closes
        QCOMPARE(monitorSettings().value(QStringLiteral("port")).toString(), QStringLiteral("Port 77"));
        monitorSettings().remove(QStringLiteral("port"));
        window = std::make_unique<MonitorWindow>(*probe);
    }

    void aDeviceChangeBringsTheListUpToDate() {
#ifndef _WIN32
        QSKIP("Windows' event; Linux watches the device folder (the test above)");
#else
        auto* ports = find<QComboBox>("ports");
        ports->addItem(QStringLiteral("Port 77"));  // a port gone since the list was made
        const WPARAM nodesChanged = 0x0007;          // DBT_DEVNODES_CHANGED
        SendMessageW(reinterpret_cast<HWND>(window->winId()), WM_DEVICECHANGE, nodesChanged, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ports->findText(QStringLiteral("Port 77")), -1, 2000);
        QVERIFY(ports->findText(kMeterPort) >= 0);
#endif
    }

    // Opened, the list is made anew: a port that came with no event (a virtual pair, Wine's
    // links) is there to pick.
    void theListIsMadeAnewAsItOpens() {
        auto* ports = find<QComboBox>("ports");
        ports->addItem(QStringLiteral("Port 77"));  // a port gone since the list was made
        ports->showPopup();
        QCOMPARE(ports->findText(QStringLiteral("Port 77")), -1);
        QVERIFY(ports->findText(kMeterPort) >= 0);
        ports->hidePopup();
    }

    // Windows names a new port in its device namespace also where no WM_DEVICECHANGE comes:
    // the window looks there every 2 s and lists the ports again.
    void aPortTheSystemNamesAnewIsLookedFor() {
#ifndef _WIN32
        QSKIP("Windows' device namespace; Linux watches the device folder");
#else
        window->show();
        auto* ports = find<QComboBox>("ports");
        ports->addItem(QStringLiteral("Port 77"));
        QVERIFY(DefineDosDeviceW(0, L"COM9", L"NUL"));
        QTRY_COMPARE_WITH_TIMEOUT(ports->findText(QStringLiteral("Port 77")), -1, 3000);
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"COM9", nullptr);
        QVERIFY(ports->findText(kMeterPort) >= 0);
#endif
    }

    // Every caption, box and button shows its whole text as the window opens, and with readings.
    // Nothing the window says is in the other language, but the language list's own names.
    // A long cause in the status line (another program's header has no space to wrap at) is
    // wrapped or cut there: it never widens the window's content past the window.
    void aLongStatusWidensNothing() {
        window->resize(1100, 720);
        const QString header = QStringLiteral("time") + QStringLiteral(",dose_rate_uR_h").repeated(20);
        find<QLabel>("status")->setText(QStringLiteral("Запись не удалась: /data/other.csv: это не запись этой программы: её "
                                                       "заголовок «%1», наш «%1»").arg(header));
        QCoreApplication::processEvents();
        QVERIFY(!window->findChild<QScrollArea*>(QStringLiteral("fit"))->horizontalScrollBar()->isVisible());
    }

    // Nor do the longest figures and output lines a run shows: the content keeps the window's
    // width, so no scroll bar appears and no button moves under the pointer.
    void theLongestFiguresWidenNothing_data() { test::eachLanguage(); }
    void theLongestFiguresWidenNothing() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        init();  // the window anew, in that language
        window->resize(1100, 720);
        window->show();
        QCoreApplication::processEvents();
        const auto* fit = window->findChild<QScrollArea*>(QStringLiteral("fit"));
        const QPoint open = find<QPushButton>("open")->mapTo(window.get(), QPoint());
        const QString longest = QStringLiteral("показаний 123456, пропущено 98765, идёт 12 ч 34 мин, без показаний 51515 с, "
                                               "часы прибора -123456 с, ") .repeated(3);
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->objectName() == QStringLiteral("counts") || label->objectName() == QStringLiteral("statistics") ||
                label->objectName() == QStringLiteral("range") || label->objectName() == QStringLiteral("accumulated")) {
                label->setText(longest);
            }
        }
        window->station()->news(QStringLiteral("MQTT"), 1, longest);
        window->station()->news(QStringLiteral("InfluxDB"), 1, longest);
        QCoreApplication::processEvents();
        QVERIFY(!fit->horizontalScrollBar()->isVisible());
        QVERIFY2(fit->widget()->width() <= fit->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(fit->widget()->width()).arg(fit->viewport()->width())));
        QCOMPARE(find<QPushButton>("open")->mapTo(window.get(), QPoint()), open);
        if (const QString shots = qEnvironmentVariable("KESTRION_SCREENSHOTS"); !shots.isEmpty()) {
            window->grab().save(shots + QStringLiteral("/longest-figures-%1.png").arg(english ? "en" : "ru"));
        }
        const QStringList out = outOfReach(*window);
        QVERIFY2(out.isEmpty(), qPrintable(out.join('\n')));
        if (const QString shots = qEnvironmentVariable("KESTRION_SCREENSHOTS"); !shots.isEmpty()) {
            window->grab().save(shots + QStringLiteral("/narrowest-%1.png").arg(english ? "en" : "ru"));  // the last room
        }
    }

    void noTextIsCut_data() { test::eachLanguage(); }
    void noTextIsCut() {
        QFETCH(bool, english);
        const test::InLanguage in(english ? Language::English : Language::Russian);
        init();  // the window anew, in that language
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QStringList cut = test::cutTexts(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        start();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 1, 10000);
        cut = test::cutTexts(window.get());
        const QStringList foreign = test::foreignTexts(window.get(), english ? Language::English : Language::Russian, outputNames());
        stop();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
    }

    // "Проба…" end to end: the stopped window monitors for the measurement at 10 s, counts
    // the background and then the sample for a minute each, tells the verdict, keeps it in
    // samples.csv beside the daily recordings and lists it, then stops again with its interval
    // back. The meter's count rate steps from 18 to 120 a minute once the background is
    // counted, as a sample brought to it; under Wine the wrapper's steady meter shows nothing.
    void measuresASample() {
#ifndef _WIN32
        simulator.terminate();
        simulator.waitForFinished(5000);
        startSimulator({QStringLiteral("--step"), QStringLiteral("75"), QStringLiteral("120")});
        const auto steady = qScopeGuard([this] {
            simulator.terminate();
            simulator.waitForFinished(5000);
            startSimulator();
        });
        const bool stepped = true;
#else
        const bool stepped = false;
#endif
        find<QComboBox>("ports")->setCurrentText(kMeterPort);
        find<QComboBox>("recordMode")->setCurrentIndex(2);  // no recording
        find<QSpinBox>("interval")->setValue(30);
        find<QPushButton>("sample")->click();
        auto* dialog = window->findChild<SampleDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        const auto label = [dialog](const char* name) { return within<QLabel>(dialog, name)->text(); };
        QFile::remove(dialog->historyPath());
        within<QLineEdit>(dialog, "sampleName")->setText(QStringLiteral("плитка, \"старая\""));
        for (const char* minutes : {"backgroundMinutes", "sampleMinutes"}) within<QSpinBox>(dialog, minutes)->setValue(1);
        within<QPushButton>(dialog, "beginSample")->click();
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Стоп"));
        QCOMPARE(find<QSpinBox>("interval")->value(), SampleDialog::kLongestInterval);
        QVERIFY2(label("step").startsWith(QStringLiteral("Уберите пробу")), qPrintable(label("step")));
        auto* placed = within<QPushButton>(dialog, "samplePlaced");
        QVERIFY(!placed->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(placed->isEnabled(), 100000);
        QVERIFY2(label("step").contains(QStringLiteral("«Дальше»")), qPrintable(label("step")));
        QVERIFY2(label("counted").startsWith(QStringLiteral("Фон: ")), qPrintable(label("counted")));
        placed->click();
        QTRY_VERIFY_WITH_TIMEOUT(!label("verdict").isEmpty(), 100000);
        QCOMPARE(label("verdict"), stepped ? QStringLiteral("Проба выше фона") : QStringLiteral("Выше фона не обнаружено"));
        QVERIFY2(label("figures").startsWith(stepped ? QStringLiteral("С пробой на ") : QStringLiteral("Превышение меньше ")),
                 qPrintable(label("figures")));
        if (const QString shots = qEnvironmentVariable("KESTRION_SCREENSHOTS"); !shots.isEmpty()) {
            dialog->grab().save(shots + QStringLiteral("/sample-dialog.png"));
        }

        QFile history(dialog->historyPath());
        QVERIFY2(history.open(QIODevice::ReadOnly), qPrintable(dialog->historyPath()));
        const QList<QByteArray> lines = history.readAll().split('\n');
        QCOMPARE(lines.size(), 3);  // the header, the row, and the end of the last line
        QVERIFY2(lines[1].contains(stepped ? ",\"плитка, \"\"старая\"\"\",detected,yes,"
                                           : ",\"плитка, \"\"старая\"\"\",not detected,yes,"),
                 lines[1].constData());
        auto* listed = within<QTreeWidget>(dialog, "sampleHistory");
        QCOMPARE(listed->topLevelItemCount(), 1);
        QCOMPARE(listed->topLevelItem(0)->text(1), QStringLiteral("плитка, \"старая\""));
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));
        QCOMPARE(find<QSpinBox>("interval")->value(), 30);
        dialog->close();
        find<QSpinBox>("interval")->setValue(1);
    }

    // Asked while the window monitors at 30 s, the sample shortens the interval only with the
    // user's word, and a stop puts it back with the window still monitoring.
    void aSampleAsksBeforeItRestartsAStation() {
        start();
        stop();
        find<QSpinBox>("interval")->setValue(30);
        find<QPushButton>("startStop")->click();
        find<QPushButton>("sample")->click();
        auto* dialog = window->findChild<SampleDialog*>();
        const auto answer = [](QMessageBox::StandardButton button) {
            QTimer::singleShot(0, [button] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(button)->click();
            });
        };
        answer(QMessageBox::No);
        within<QPushButton>(dialog, "beginSample")->click();
        QCOMPARE(within<QLabel>(dialog, "step")->text(), QStringLiteral("Опрос не начат: интервал опроса больше 10 с."));
        QCOMPARE(find<QSpinBox>("interval")->value(), 30);
        answer(QMessageBox::Yes);
        within<QPushButton>(dialog, "beginSample")->click();
        QCOMPARE(find<QSpinBox>("interval")->value(), SampleDialog::kLongestInterval);
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Стоп"));
        within<QPushButton>(dialog, "stopSample")->click();
        QCOMPARE(find<QSpinBox>("interval")->value(), 30);
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Стоп"));  // still monitoring
        stop();
        dialog->close();
    }

    // The dialog by itself, fed a background of 20 a minute and a sample of 60: the sample is
    // found, told in English in an English window, with nothing left in Russian.
    void aSampleAboveTheBackgroundIsFound() {
        const test::InLanguage in(Language::English);
        SampleDialog dialog;
        dialog.readingsWanted = [] { return QString(); };
        dialog.folder = [this] { return devices.filePath(QStringLiteral("samples")); };
        // A history whose last row was cut short: the new row still stands on its own.
        QDir().mkpath(devices.filePath(QStringLiteral("samples")));
        QFile cut(dialog.historyPath());
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(QByteArray::fromStdString(sampleHistoryHeader()) + "\n2027-01-04T10:00:00+03:00,a tile,detec");
        cut.close();
        dialog.show();
        within<QLineEdit>(&dialog, "sampleName")->setText(QStringLiteral("an old watch"));
        for (const char* minutes : {"backgroundMinutes", "sampleMinutes"}) within<QSpinBox>(&dialog, minutes)->setValue(1);
        within<QPushButton>(&dialog, "beginSample")->click();
        std::int64_t t = kRecorded;
        double counter = 1000;
        const auto readings = [&](int count, double perTenSeconds) {
            for (int i = 0; i < count; ++i, t += 10, counter += perTenSeconds) {
                Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(t)), 60, {}};
                r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = std::round(counter);
                r.values[static_cast<std::size_t>(Quantity::DoseRate)] = 15;
                dialog.taken(r);
            }
        };
        readings(7, 20.0 / 6);
        auto* placed = within<QPushButton>(&dialog, "samplePlaced");
        QVERIFY(placed->isEnabled());
        placed->click();
        readings(7, 10);
        QCOMPARE(within<QLabel>(&dialog, "verdict")->text(), QStringLiteral("The sample is above the background"));
        const QString figures = within<QLabel>(&dialog, "figures")->text();
        QVERIFY2(figures.startsWith(QStringLiteral("With the sample, 40 ± ")), qPrintable(figures));
        QCOMPARE(within<QTreeWidget>(&dialog, "sampleHistory")->topLevelItemCount(), 1);
        const QStringList foreign = test::foreignTexts(&dialog, Language::English);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
        if (const QString shots = qEnvironmentVariable("KESTRION_SCREENSHOTS"); !shots.isEmpty()) {
            QTest::qWait(50);  // the wrapped texts take their height
            dialog.grab().save(shots + QStringLiteral("/sample-dialog-en.png"));
        }
    }

    // The language is chosen for the next start and kept at once; the window in front keeps its own.
    void theLanguageChosenIsKeptForTheNextStart() {
        auto* language = find<QComboBox>("language");
        QCOMPARE(language->currentText(), QStringLiteral("Русский"));
        const auto told = closeNextModal();
        language->setCurrentIndex(1);
        emit language->activated(1);
        QVERIFY(told->shown);
        QCOMPARE(MonitorSettings::load().language, Language::English);
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));
        MonitorSettings::saveLanguage(Language::Russian);
    }

    // A laptop's 1366×768 at 150 % is 910×512: the window's content scrolls inside it rather
    // than making the window larger, and it opens no larger than the screen's free area.
    void fitsASmallScreen() {
        const QSize laptop(910, 512 - 40);
        QVERIFY2(window->minimumSizeHint().width() <= laptop.width() && window->minimumSizeHint().height() <= laptop.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(window->minimumSizeHint().width()).arg(window->minimumSizeHint().height())));
        window->resize(laptop);
        QCoreApplication::processEvents();
        QCOMPARE(window->size(), laptop);
        const QRect free = window->screen()->availableGeometry();
        const MonitorWindow fresh(*probe);
        QVERIFY(fresh.width() < free.width() && fresh.height() < free.height());
    }

    // Named in letters outside Windows' ANSI code pages, which the paths never go through.
    void readingsAppearAtTheMetersValuesAndAreRecorded() {
        const QString csv = devices.filePath(QStringLiteral("запись 数据's.csv"));
        find<QCheckBox>("average60")->setChecked(true);
        find<QDateTimeEdit>("doseSince")->setDateTime(QDateTime::currentDateTime().addSecs(-60));
        start(csv);
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 3, 10000);
        stop();
        const auto stretches = dose();
        for (const auto& point : stretches.front()) QCOMPARE(point.y(), 27.0);
        // The moving average and the dose follow the live readings.
        const auto averages = heights(window->doseChart()->stretches(1));
        QVERIFY(averages.size() >= 3);
        for (const double average : averages) QCOMPARE(average, 27.0);
        QVERIFY2(text("accumulated").contains(QStringLiteral(" показаниям с ")), qPrintable(text("accumulated")));
        find<QCheckBox>("average60")->setChecked(false);  // remembered for the next tests
        // A chart at its lowest keeps room for a line of text and a little between its value
        // ticks: where it had five ticks there, Qt cut their labels to "…".
        for (auto* chart : window->findChildren<TimeSeriesChart*>()) {
            chart->setFixedHeight(chart->minimumHeight());
            QTest::qWait(20);
            const auto* axis = chart->valueAxis();
            const double room = chart->chart()->plotArea().height() / (axis->tickCount() - 1);
            QVERIFY2(room >= 1.25 * QFontMetrics(axis->labelsFont()).height(),
                     qPrintable(chart->chart()->title() + QStringLiteral(": ") + QString::number(room)));
        }
        // The meter's flat 4100 mV: whole units on the axis, not 4099.00…4101.00.
        for (auto* chart : window->findChildren<TimeSeriesChart*>()) {
            if (chart->chart()->title() != QStringLiteral("Батарея, мВ")) continue;
            const auto* axis = chart->valueAxis();
            QCOMPARE(axis->labelFormat(), QStringLiteral("%.0f"));
            QVERIFY(axis->min() < 4100 && axis->max() > 4100);
            QVERIFY2((axis->max() - axis->min()) / (axis->tickCount() - 1) >= 1, qPrintable(QString::number(axis->max())));
        }
        QVERIFY(text("current").startsWith(QStringLiteral("27 мкР/ч = 0.27 мкЗв/ч")));
        // The simulator's clock is the PC's: the meter's clock is shown within a second or so.
        QVERIFY2(QRegularExpression(QStringLiteral(", часы прибора (0|[+-]?[12]) с$")).match(text("counts")).hasMatch(),
                 qPrintable(text("counts")));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.front(), QString::fromStdString(csvHeader()));
        QVERIFY(lines.size() - 1 >= 3);
        QCOMPARE(lines.at(1).section(QLatin1Char(','), 1, 1), QStringLiteral("27"));
    }

    // By default each day's readings go to a file of their own, in a folder under the user's
    // documents; started again the same day, the window shows that day's earlier readings
    // first, then the new ones.
    void recordsEachDayByDefaultAndShowsTheDaysEarlierReadingsFirst() {
        monitorSettings().clear();
        window = std::make_unique<MonitorWindow>(*probe);
        window->show();
        QCOMPARE(find<QComboBox>("recordMode")->currentIndex(), 0);
        QCOMPARE(QDir::fromNativeSeparators(find<QLineEdit>("csvPath")->text()),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Kestrion")));
        const QString folder = devices.filePath(QStringLiteral("Иван/Записи 数据's"));
        find<QLineEdit>("csvPath")->setText(folder);
        find<QComboBox>("ports")->setCurrentText(kMeterPort);
        find<QSpinBox>("interval")->setValue(1);
        find<QPushButton>("startStop")->click();
        const QString file =
            QDir(folder).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + kMeterPort + QStringLiteral(".csv"));
        QVERIFY2(text("status").endsWith(QStringLiteral(", запись в ") + QDir::toNativeSeparators(file)), qPrintable(text("status")));
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 2, 10000);
        stop();
        QFile recorded(file);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const qsizetype rows = QString::fromUtf8(recorded.readAll()).count(QLatin1Char('\n')) - 1;
        recorded.close();
        QVERIFY(rows >= 2);

        window = std::make_unique<MonitorWindow>(*probe);
        window->show();
        QCOMPARE(find<QLineEdit>("csvPath")->text(), folder);  // remembered
        find<QPushButton>("startStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(dose().size() == 2, 10000);  // the day's earlier readings, a break, the new ones
        stop();
        QCOMPARE(dose().front().size(), rows);
    }

    // A second window on the file the first records writes nothing, says so, and offers to
    // show the first one's recording.
    void aSecondWindowOnOneFileOffersTheFirstsRecording() {
        const QString csv = devices.filePath(QStringLiteral("shared.csv"));
        start(csv);
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 1, 10000);
        auto first = std::exchange(window, std::make_unique<MonitorWindow>(*probe));
        window->show();
        start(csv);
        QMessageBox* offer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((offer = window->findChild<QMessageBox*>(QStringLiteral("recordingTaken"))), 10000);
        QVERIFY2(text("status").contains(QStringLiteral(": уже записывается другим Kestrion")), qPrintable(text("status")));
        QTest::qWait(1500);  // a reading or two meanwhile, none of them recorded
        offer->button(QMessageBox::Yes)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->opening() && dosePoints() >= 1, 10000);
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));
        window.reset();
        std::swap(window, first);
        stop();
        // One writer: no more rows than the seconds they span, and one to spare. Not "no
        // second twice": on a loaded machine a reading that took most of its second is stamped
        // in the same second as the next one. (Nor the window's counts: under Wine they lag.)
        QFile recorded(csv);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QByteArray all = recorded.readAll();
        QStringList times;
        for (const QByteArray& row : all.split('\n')) {
            if (!row.isEmpty() && row != QByteArray::fromStdString(csvHeader())) times << QString::fromLatin1(row.left(19));
        }
        QVERIFY(!times.isEmpty());
        const qint64 span = QDateTime::fromString(times.front(), Qt::ISODate).secsTo(QDateTime::fromString(times.back(), Qt::ISODate));
        QVERIFY2(times.size() <= span + 2, all.constData());
    }

    // Opened later, a recording's outage has no missed readings to mark it: the gap in its
    // times breaks the line all the same, where a straight line would draw a climb.
    void aGapInAnOpenedRecordingBreaksTheLine() {
        const QString path = devices.filePath(QStringLiteral("gap.csv"));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << csvHeader() << '\n';
        for (int i = 0; i < 40; ++i) {
            const std::int64_t at = kRecorded + 10 * i + (i >= 20 ? 7200 : 0);
            Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(at)), 60, {}};
            r.values[0] = i < 20 ? 10 : 30;
            out << csvRow(r) << '\n';
        }
        out.close();
        window->openRecording(path);
        QTRY_VERIFY(!window->opening());
        const auto stretches = dose();
        QCOMPARE(stretches.size(), std::size_t{2});
        QCOMPARE(stretches.front().back().y(), 10.0);
        QCOMPARE(stretches.back().front().y(), 30.0);
    }

    // While monitoring, "Открыть запись…" stops nothing unless asked: a new window, or a stop
    // and the file here; the outputs then say they stopped, and a start after a file opened
    // begins afresh rather than summing the file's dose into the live one.
    void openingARecordingWhileMonitoringAsks() {
        const QString old = openDoses(QStringLiteral("earlier.csv"), {50, 50, 50});
        QCOMPARE(dosePoints(), 3);
        start();  // not this run's file: its readings go
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 1, 10000);
        QVERIFY(heights(dose()) != (std::vector<double>{50, 50, 50}));
        for (const double h : heights(dose())) QCOMPARE(h, 27.0);
        const auto clickIn = [this](const QString& button) {
            QTimer::singleShot(0, [] {
                if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    d->selectFile(d->directory().filePath(QStringLiteral("earlier.csv")));
                    static_cast<QDialog*>(d)->accept();  // public there
                }
            });
            find<QPushButton>("open")->click();
            QMessageBox* asked = nullptr;
            QTRY_VERIFY((asked = window->findChild<QMessageBox*>(QStringLiteral("openWhileMonitoring"))));
            for (auto* b : asked->buttons()) {
                if (b->text() == button) b->click();
            }
        };
        QSettings settings = monitorSettings();
        settings.setValue(QStringLiteral("folder"), devices.path());  // where the dialog starts
        settings.sync();
        clickIn(QStringLiteral("В новом окне"));
        QTRY_VERIFY(window->findChild<QMessageBox*>(QStringLiteral("openWhileMonitoring")) == nullptr);
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Стоп"));  // still monitoring
        MonitorWindow* other = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<MonitorWindow*>(w); m && m != window.get()) other = m;
        }
        QVERIFY(other);
        QTRY_VERIFY(!other->opening() && other->doseChart()->stretches(0).size() == 1);
        delete other;
        clickIn(QStringLiteral("Остановить и открыть здесь"));
        QTRY_VERIFY(!window->opening());
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));
        QCOMPARE(heights(dose()), (std::vector<double>{50, 50, 50}));
        QVERIFY(old.endsWith(QStringLiteral("earlier.csv")));
    }

    // "в один файл" with no file chosen asks for one, and does not start without it.
    void noStartRecordsNothingByMistake() {
        find<QComboBox>("ports")->setCurrentText(kMeterPort);
        find<QComboBox>("recordMode")->setCurrentIndex(1);
        find<QLineEdit>("csvPath")->clear();
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        find<QPushButton>("startStop")->click();
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));
        QVERIFY2(text("status").startsWith(QStringLiteral("Не выбрано, куда записывать")), qPrintable(text("status")));
        const QString chosen = devices.filePath(QStringLiteral("chosen.csv"));
        QTimer::singleShot(0, [chosen] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                d->selectFile(chosen);
                static_cast<QDialog*>(d)->accept();
            }
        });
        find<QPushButton>("startStop")->click();
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Стоп"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(chosen).size() > 0, 10000);
        stop();
    }

    // One reading is a point, not nothing; a chart whose values the recording lacks says so
    // rather than asking for a start; a span of a few seconds labels each tick differently.
    void aShortRecordingIsDrawnAsItIs() {
        QVERIFY(!openDoses(QStringLiteral("one.csv"), {42}).isEmpty());
        QCOMPARE(heights(dose()), std::vector<double>{42});
        const auto drawn = window->doseChart()->chart()->series();
        QVERIFY(std::any_of(drawn.begin(), drawn.end(), [](QAbstractSeries* s) {
            auto* line = qobject_cast<QLineSeries*>(s);
            return line && line->count() == 1 && line->pointsVisible();
        }));
        int lacking = 0;
        for (const TimeSeriesChart* chart : window->findChildren<TimeSeriesChart*>()) {
            if (chart != window->doseChart()) lacking += chart->hint() == QStringLiteral("нет данных в записи");
        }
        QCOMPARE(lacking, 3);  // temperature, pressure, battery

        QVERIFY(!openDoses(QStringLiteral("short.csv"), {1, 2, 3}, 1).isEmpty());  // 2 s
        const auto* axis = qobject_cast<QDateTimeAxis*>(window->doseChart()->chart()->axes(Qt::Horizontal).first());
        QVERIFY(axis);
        const qint64 span = axis->min().msecsTo(axis->max()) / 1000;
        QVERIFY2(axis->tickCount() <= span + 1, qPrintable(QStringLiteral("%1 ticks on %2 s").arg(axis->tickCount()).arg(span)));
    }

    // The window on the file a station of the command line records: the same offer, and no
    // row of the window's in the file.
    void aWindowOnTheFileOfACommandLineStation() {
#ifndef KESTRION_CLI
        QSKIP("the command line's station is tried where it is built beside the window");
#else
        const QString csv = devices.filePath(QStringLiteral("station.csv"));
        QProcess station;
        station.start(QStringLiteral(KESTRION_CLI), {QStringLiteral("monitor"), QStringLiteral("--port"), QStringLiteral("100"),
                                                     QStringLiteral("--interval"), QStringLiteral("2"), QStringLiteral("--csv"), csv});
        QVERIFY(station.waitForStarted(5000));
        const auto end = qScopeGuard([&] {
            station.terminate();
            station.waitForFinished(10000);
        });
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(csv).size() > 0, 10000);
        start(csv);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QMessageBox*>(QStringLiteral("recordingTaken")), 10000);
        QVERIFY2(text("status").contains(QStringLiteral("(процесс %1)").arg(station.processId())), qPrintable(text("status")));
        stop();
#endif
    }

    void anOutageIsABreakNeverAZero() {
#ifdef _WIN32
        QSKIP("the simulator belongs to the Wine wrapper, which cannot stop and start it mid-test");
#endif
        start();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 2, 10000);
        simulator.terminate();
        simulator.waitForFinished(5000);
        QTRY_VERIFY_WITH_TIMEOUT(text("status").startsWith(QStringLiteral("Нет показаний: ")), 10000);
        // The cause in the window's language: no English sentence, only the device's path.
        QVERIFY2(!text("status").contains(QRegularExpression(QStringLiteral("\\b[A-Za-z]{2,} [A-Za-z]{2,}\\b"))),
                 qPrintable(text("status")));
        QVERIFY2(!text("status").contains(QRegularExpression(QStringLiteral("[.?!]\\."))), qPrintable(text("status")));
        QVERIFY(text("counts").contains(QStringLiteral("пропущено 1")) || text("counts").contains(QStringLiteral("пропущено 2")));
        startSimulator();
        QTRY_VERIFY_WITH_TIMEOUT(dose().size() == 2, 15000);  // a new stretch after the gap
        QTRY_VERIFY(text("status").startsWith(QStringLiteral("Связь с прибором восстановлена")));
        stop();
        for (const auto& stretch : dose()) {
            for (const auto& point : stretch) QCOMPARE(point.y(), 27.0);
        }
    }

    // A stop and a start lose nothing: the lines break where it stopped. Only "Очистить"
    // starts afresh.
    void stopAndStartKeepTheReadingsUntilCleared() {
        start();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 2, 10000);
        stop();
        const qsizetype before = dosePoints();
        QCOMPARE(dose().size(), 1);
        start();
        QTRY_VERIFY_WITH_TIMEOUT(dose().size() == 2, 10000);
        stop();
        QVERIFY(dosePoints() > before);
        QVERIFY2(text("counts").startsWith(QStringLiteral("показаний %1, пропущено 0").arg(dosePoints())), qPrintable(text("counts")));
        find<QPushButton>("clear")->click();
        QCOMPARE(dosePoints(), 0);
        QCOMPARE(text("status"), QStringLiteral("Показания убраны с графиков; доза считается заново."));
        QVERIFY2(text("counts").startsWith(QStringLiteral("показаний 0, пропущено 0")), qPrintable(text("counts")));
    }

    void anOpenedRecordingShowsItsPointsAndCountsSkippedRows() {
        const QString path = devices.filePath(QStringLiteral("old.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        QString rows = QString::fromStdString(csvHeader()) + QLatin1Char('\n');
        for (int i = 0; i < 3; ++i) {
            Reading r{at + std::chrono::seconds(i), 60, {}};
            r.values[0] = 10 + i;
            rows += QString::fromStdString(csvRow(r)) + QLatin1Char('\n');
        }
        rows += QStringLiteral("not,a,reading\n2027-13-45T00:00:00+00:00,1\n");
        file.write(rows.toUtf8());
        file.close();
        auto* chart = window->doseChart();
        QVERIFY(!chart->hint().isEmpty());  // an empty chart says what to do, with no axes
        QVERIFY(!chart->valueAxis()->isVisible());
        window->openRecording(path);
        QVERIFY(window->opening());  // in the background
        QTRY_VERIFY(!window->opening());
        QCOMPARE(dosePoints(), 3);
        QVERIFY(chart->hint().isEmpty());
        QVERIFY(chart->valueAxis()->isVisible());
        // Ticks on round numbers: a step of 1, 2 or 5 times a power of ten, the ends on steps.
        const auto* axis = chart->valueAxis();
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
        QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0),
                 qPrintable(QString::number(step)));
        QVERIFY(qFuzzyIsNull(std::remainder(axis->min(), step)));
        const auto stretches = dose();
        QCOMPARE(stretches.front().at(2).y(), 12.0);
        QCOMPARE(text("status"), QStringLiteral("old.csv: 3 показаний, пропущено строк: 2"));
        // A recording just begun, its header alone, has no readings yet: said so.
        QVERIFY(!openDoses(QStringLiteral("begun.csv"), {}).isEmpty());
        QCOMPARE(text("status"), QStringLiteral("begun.csv: показаний ещё нет"));
        window->openRecording(path);
        QTRY_VERIFY(!window->opening());
        // The strip under the charts: what kestrion-cli stats says of the span in view.
        QVERIFY2(text("statistics").contains(QStringLiteral("показаний 3; фон мин 10 · среднее 11 · макс 12 мкР/ч; доза 0.0001 мкЗв (0.01 мкР)")),
                 qPrintable(text("statistics")));
    }

    // What is no recording is refused at once with the reason, and nothing is read.
    void aFolderOrADeviceIsNotOpenedAndTheWindowSaysWhy_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << devices.path() << QStringLiteral("это не файл записи, а папка или устройство");
#ifndef Q_OS_WIN
        QTest::newRow("a device that never ends") << QStringLiteral("/dev/zero") << QStringLiteral("это не файл записи");
#endif
        QTest::newRow("missing") << devices.filePath(QStringLiteral("missing.csv")) << QStringLiteral(": нет такого файла или папки");
    }
    void aFolderOrADeviceIsNotOpenedAndTheWindowSaysWhy() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        window->openRecording(path);
        QVERIFY(!window->opening());
        QVERIFY2(text("status").startsWith(QStringLiteral("Не удалось открыть ") + path), qPrintable(text("status")));
        QVERIFY2(text("status").contains(reason), qPrintable(text("status")));
        QCOMPARE(dosePoints(), 0);
    }

    void openingAYearCanBeCancelledAndAOneReadingSpikeIsDrawn() {
        const QString path = devices.filePath(QStringLiteral("year.csv"));
        {
            std::ofstream out(path.toStdString());
            out << csvHeader() << '\n';
            const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
            for (int i = 0; i < 365 * 1440; ++i) {  // a year of one-minute readings
                Reading r{at + std::chrono::minutes(i), 0, {}};
                r.values[0] = i == 300'000 ? 9000 : 20;
                out << csvRow(r) << '\n';
            }
        }
        window->openRecording(path);
        find<QPushButton>("cancelOpening")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window->opening(), 20000);
        QVERIFY2(text("status").endsWith(QStringLiteral("отменено.")), qPrintable(text("status")));
        QCOMPARE(dosePoints(), 0);

        window->openRecording(path);
        QTRY_VERIFY_WITH_TIMEOUT(!window->opening(), 60000);
        double highest = 0;
        for (const auto& stretch : dose()) {
            for (const auto& point : stretch) highest = std::max(highest, point.y());
        }
        QCOMPARE(highest, 9000.0);
        QVERIFY(dosePoints() < 10000);  // reduced to the chart's width, not a point per reading
    }

    void movingAveragesAndADoseSinceAResetThatIsRemembered() {
        QVERIFY(!openDoses(QStringLiteral("averages.csv"), {12, 24, 36, 36, 36, 36}).isEmpty());
        auto* chart = window->doseChart();
        QVERIFY(chart->stretches(1).empty());
        QVERIFY(!chart->chart()->legend()->isVisible());
        auto* minute = find<QCheckBox>("average60");
        minute->setChecked(true);
        QCOMPARE(heights(chart->stretches(1)), (std::vector<double>{12, 18, 24, 27, 28.8f, 30}));
        QVERIFY(chart->chart()->legend()->isVisible());
        minute->setChecked(false);
        QVERIFY(chart->stretches(1).empty());

        // The dose from 20 s on: four readings of 36 µR/h over 30 s.
        auto* since = find<QDateTimeEdit>("doseSince");
        since->setDateTime(QDateTime::fromSecsSinceEpoch(kRecorded + 20));
        QVERIFY2(text("accumulated").startsWith(QStringLiteral("0.003 мкЗв (0.3 мкР) по 4 показаниям с ")),
                 qPrintable(text("accumulated")));
        find<QPushButton>("resetDose")->click();
        QCOMPARE(text("accumulated"), QStringLiteral("нет показаний с этого времени"));
        const QDateTime reset = since->dateTime();
        QVERIFY(std::abs(reset.secsTo(QDateTime::currentDateTime())) < 5);
        QCOMPARE(since->text(), reset.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));

        minute->setChecked(true);
        window.reset();  // closed and opened again: the choices stay
        init();
        QCOMPARE(find<QDateTimeEdit>("doseSince")->dateTime(), reset);
        QVERIFY(find<QCheckBox>("average60")->isChecked());
        find<QCheckBox>("average60")->setChecked(false);
    }

    void exportsTheSpanInViewAsCsvAndTheChartsAsPng() {
        const QString path = openDoses(QStringLiteral("целиком 数据.csv"), {10, 20, 30, 40, 50, 60});
        QVERIFY(!path.isEmpty());
        const auto fileText = [](const QString& name) {
            QFile file(name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QString all = devices.filePath(QStringLiteral("всё 数据.csv"));
        QVERIFY(window->exportView(all));
        QCOMPARE(fileText(all), fileText(path));  // as the monitor wrote it
        QCOMPARE(text("status"), QStringLiteral("В всё 数据.csv сохранено показаний: 6"));

        // Zoomed to 20..40 s: those three rows only.
        auto* axis = qobject_cast<QDateTimeAxis*>(window->doseChart()->chart()->axes(Qt::Horizontal).first());
        axis->setRange(QDateTime::fromSecsSinceEpoch(kRecorded + 20), QDateTime::fromSecsSinceEpoch(kRecorded + 40));
        const QString part = devices.filePath(QStringLiteral("part.csv"));
        QVERIFY(window->exportView(part));
        const QList<QByteArray> rows = fileText(part).split('\n');
        QCOMPARE(rows.size(), 5);  // the header, three rows and the end of the last
        QCOMPARE(rows.at(1), fileText(path).split('\n').at(3));

        const QString picture = devices.filePath(QStringLiteral("charts.PNG"));
        QVERIFY(window->exportView(picture));
        const QImage image(picture);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 400);
        QVERIFY(text("status").startsWith(QStringLiteral("Графики сохранены в charts.PNG")));

        // A failed export says why and leaves what was there.
        QVERIFY(!window->exportView(devices.filePath(QStringLiteral("no/such/dir.csv"))));
        QVERIFY2(text("status").startsWith(QStringLiteral("Не удалось сохранить dir.csv: ")), qPrintable(text("status")));
#ifndef _WIN32
        // A disk that fills up midway: the file exported before stays whole.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{100, limit.rlim_max};  // bytes; the header alone is longer
        setrlimit(RLIMIT_FSIZE, &full);
        const bool exported = window->exportView(all);
        setrlimit(RLIMIT_FSIZE, &limit);
        QVERIFY(!exported);
        QVERIFY2(text("status").startsWith(QStringLiteral("Не удалось сохранить всё 数据.csv: ")), qPrintable(text("status")));
        QCOMPARE(fileText(all), fileText(path));
#endif
    }

    void theAlarmRingsOncePerRise() {
        find<QCheckBox>("alarmOn")->setChecked(true);
        find<QSpinBox>("threshold")->setValue(20);
        start();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 3, 10000);
        stop();
        QCOMPARE(beeps, 1);
        QVERIFY(find<QLabel>("banner")->isVisible());
        QVERIFY(text("banner").endsWith(QStringLiteral(": 27 мкР/ч")));
        QCOMPARE(find<QLabel>("current")->palette().color(QPalette::WindowText), QColor(Qt::red));
        find<QCheckBox>("alarmOn")->setChecked(false);
        QVERIFY(!find<QLabel>("banner")->isVisible());
    }

    // Each rise is tinted from where it began to where it ended (or the last reading), and the
    // baseline is drawn in µR/h by the meter's own ratio: here 24 µR/h at 30 pulses a minute.
    void risesAreTintedAndTheBaselineDrawn() {
        MonitorSession session;
        for (int i = 0; i < 20; ++i) {
            Reading r{std::chrono::system_clock::time_point(std::chrono::seconds(kRecorded + 60 * i)), 60, {}};
            r.values[static_cast<std::size_t>(Quantity::DoseRate)] = 24;
            r.values[static_cast<std::size_t>(Quantity::PulsesPerMinute)] = 30;
            session.taken(r);
        }
        MonitorCharts charts(session);
        charts.resize(800, 600);
        charts.showAll();
        using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;
        RiseState state;
        state.baselinePerMinute = 20;
        charts.riseJudged(state);
        QCOMPARE(charts.dose()->level(TimeSeriesChart::Level::Baseline), std::optional(16.0));
        QVERIFY(charts.dose()->valueAxis()->min() < 16);  // in view, though under every reading
        QVERIFY(charts.dose()->shaded().empty());
        state.rising = true;
        state.rise = Rise{kRecorded + 120, kRecorded + 300, {}, {}, 20, 40, 6};
        charts.riseJudged(state);
        QCOMPARE(charts.dose()->shaded(), Spans({{kRecorded + 120, kRecorded + 1140}}));
        state.rising = false;
        state.rise->ended = kRecorded + 480;
        charts.riseJudged(state);
        state.rise = Rise{kRecorded + 900, kRecorded + 960, {}, {}, 20, 40, 6};
        state.rise->climate = {.pressureBefore = -3.2, .pressureDuring = 0.4, .temperatureBefore = std::nullopt,
                               .temperatureDuring = std::nullopt};
        charts.riseJudged(state);
        QCOMPARE(charts.dose()->shaded(), Spans({{kRecorded + 120, kRecorded + 480}, {kRecorded + 900, kRecorded + 1140}}));
        // Each tinted rise tells its level and what the pressure did, where it was read.
        QCOMPARE(charts.dose()->shadedTip(kRecorded + 200), QStringLiteral("Рост скорости счёта: 40 имп/мин при обычных 20 (+100 %)"));
        QCOMPARE(charts.dose()->shadedTip(kRecorded + 1000),
                 QStringLiteral("Рост скорости счёта: 40 имп/мин при обычных 20 (+100 %)\n"
                                "давление -3.2 мм рт. ст. за 3 ч до роста, +0.4 мм рт. ст. за время роста"));
        QCOMPARE(charts.dose()->shadedTip(kRecorded + 600), QString());
        if (const QString shots = qEnvironmentVariable("KESTRION_SCREENSHOTS"); !shots.isEmpty()) {
            charts.grab().save(shots + QStringLiteral("/rises.png"));
        }
    }

    // A rise, a problem and a clock off each hold a line of the amber banner while they last.
    void noticesStayWhileTheirStatesLast() {
        using N = ReadingWorker::Notice;
        NoticeBanner banner;
        banner.notice(N::Rise, true, QStringLiteral("rise"));
        banner.notice(N::Clock, true, QStringLiteral("clock off"));
        QVERIFY(!banner.isHidden());
        QCOMPARE(banner.text(), QStringLiteral("rise\nclock off"));
        banner.notice(N::Rise, false, QStringLiteral("back"));
        QCOMPARE(banner.text(), QStringLiteral("clock off"));
        banner.notice(N::Clock, false, QStringLiteral("right"));
        QVERIFY(banner.isHidden());
    }

    void zoomStopsFollowingAndShowAllBringsItBack() {
        auto* chart = window->doseChart();
        QWheelEvent wheel(QPointF(50, 50), chart->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart->viewport(), &wheel);
        QVERIFY(!chart->following());
        find<QPushButton>("showAll")->click();
        QVERIFY(chart->following());
    }

    // Closing while it monitors: with a tray, the window hides and monitoring goes on until
    // "Выход" in the tray's menu; without one, the program ends as any window does.
    void closingWhileMonitoringGoesToTheTrayWhereThereIsOne() {
        window->trayAvailable = [] { return true; };
        start();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() >= 1, 10000);
        QVERIFY(!window->close());
        QVERIFY(window->isHidden());
        const qsizetype before = dosePoints();
        QTRY_VERIFY_WITH_TIMEOUT(dosePoints() > before, 10000);  // still monitoring
        window->findChild<QAction*>(QStringLiteral("quit"))->trigger();
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));

        window->show();
        window->trayAvailable = [] { return false; };
        start();
        QVERIFY(window->close());
        QCOMPARE(find<QPushButton>("startStop")->text(), QStringLiteral("Старт"));
    }

    void startingAtLoginIsAnEntryMadeAndRemoved() {
        auto* atLogin = find<QCheckBox>("atLogin");
        atLogin->setChecked(false);
        QVERIFY(!startsAtLogin());
        atLogin->setChecked(true);
        QVERIFY(startsAtLogin());
        const QString program = QCoreApplication::applicationFilePath();
#ifdef _WIN32
        const QSettings run(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                            QSettings::NativeFormat);
        QCOMPARE(run.value(QStringLiteral("Kestrion monitor")).toString(),
                 QStringLiteral("\"%1\" --at-login").arg(QDir::toNativeSeparators(program)));
#else
        QFile entry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/autostart/kestrion-monitor.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"%1\" --at-login\n").arg(program)), qPrintable(text));
#endif
        QVERIFY(MonitorWindow(*probe).findChild<QCheckBox*>(QStringLiteral("atLogin"))->isChecked());
        atLogin->setChecked(false);
        QVERIFY(!startsAtLogin());
    }

#ifndef _WIN32
    // Whatever the program's path holds, the entry is valid and GLib (which starts it at
    // login) runs exactly that path: a program at each path writes its own $0. A '%' is
    // written as the format says, "%%", which GLib 2.74 does not take back before it looks
    // for the program, so that one is only validated.
    void theAutostartEntryStartsThePathAsItIs() {
        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) QSKIP("needs gio (libglib2.0-bin)");
        const QString names[] = {QStringLiteral("a\\b"), QStringLiteral("a\\\\sb"), QStringLiteral("line\nbreak"),
                                 QStringLiteral("q\"uote `tick` $HOME"), QStringLiteral("tab\tand\rreturn"),
                                 QStringLiteral("дача 1"), QStringLiteral("100%f")};
        QTemporaryDir dir;
        for (const QString& name : names) {
            QVERIFY(QDir(dir.path()).mkpath(name));
            const QString program = dir.path() + QLatin1Char('/') + name + QStringLiteral("/kestrion-monitor");
            const QString out = dir.filePath(QStringLiteral("ran"));
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$0\" > '%1'\n").arg(out).toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            const QString entryPath = dir.filePath(QStringLiteral("kestrion-monitor.desktop"));
            QFile entry(entryPath);
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write(autostartEntry(program).toUtf8());
            entry.close();
            QProcess validate;
            validate.start(QStringLiteral("desktop-file-validate"), {entryPath});
            QVERIFY(validate.waitForFinished());
            QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(), qPrintable(name));
            if (name.contains(QLatin1Char('%'))) continue;
            QFile::remove(out);
            QProcess::execute(QStringLiteral("gio"), {QStringLiteral("launch"), entryPath});
            QTRY_VERIFY2(QFileInfo(out).size() > 0, qPrintable(name));
            QFile ran(out);
            QVERIFY(ran.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(ran.readAll()), program);
        }
    }
#endif

    // At login the port chosen last is monitored, even before it opens, from the tray.
    void atLoginTheRememberedPortIsMonitoredFromTheTray() {
        window.reset();  // which saves its own choices
        monitorSettings().setValue(QStringLiteral("port"), QStringLiteral("Port 7"));
        monitorSettings().setValue(QStringLiteral("recordMode"), 2);  // without recording
        window = std::make_unique<MonitorWindow>(*probe);
        window->trayAvailable = [] { return true; };
        window->startAtLogin();
        QVERIFY(window->isHidden());
        QCOMPARE(find<QComboBox>("ports")->currentText(), QStringLiteral("Port 7"));
        QCOMPARE(text("status"), QStringLiteral("Опрос ") + QString::fromStdString(serialDeviceName(7)) +
                                     QStringLiteral(", без записи"));
        QTRY_VERIFY_WITH_TIMEOUT(text("counts").contains(QStringLiteral("пропущено 1")), 10000);
        stop();
    }

    void aboutSaysTheVersionAndWhereTheLibrariesLicencesAre() {
        const auto seen = closeNextModal();
        find<QPushButton>("about")->click();
        QVERIFY(seen->shown);
        QVERIFY(seen->text.contains(QString::fromLatin1(kVersion)));
#ifdef _WIN32
        const QString licences = QCoreApplication::applicationDirPath() + QStringLiteral("/licenses/README.txt");
#else
        const QString licences = QStringLiteral("/usr/share/doc/kestrion/copyright");
#endif
        QVERIFY2(seen->text.endsWith(QDir::toNativeSeparators(licences)), qPrintable(seen->text));
    }

    // Set up from "Публикация…", the window records JSON lines, serves /metrics, publishes to
    // a broker, uploads to a map and alerts, and shows each working. window_station_test.sh
    // gives the stand-ins, scrapes /metrics and checks what they received; a run without it
    // skips this. KESTRION_SCREENSHOTS names a folder for pictures of the dialog and the states.
    void publishesWhatTheDialogSetsUp() {
#ifndef KESTRION_NETWORK_OUTPUTS
        QSKIP("this build has no network outputs");
#else
        const QString services = qEnvironmentVariable("KESTRION_TEST_SERVICES");
        if (services.isEmpty()) QSKIP("run by window_station_test.sh, which gives the stand-in services");
        const QString pictures = qEnvironmentVariable("KESTRION_SCREENSHOTS");
        const QString jsonl = devices.filePath(QStringLiteral("run.jsonl"));
        QMap<QString, QString> keyring;
        window->station()->secrets = std::make_unique<MemorySecretStore>(keyring);
        const char* const password = "hunter2 pw";
        fillNextDialog([&](PublishingDialog* d) {
            type(d, "jsonl", jsonl.toUtf8().constData());
            tick(d, "listen");
            type(d, "listen", qgetenv("KESTRION_TEST_LISTEN").constData());
            tick(d, "mqtt");
            type(d, "mqttUrl", qgetenv("KESTRION_TEST_MQTT").constData());
            type(d, "mqttTopic", "kestrion/window");
            tick(d, "influx");
            type(d, "influxUrl", (services + QStringLiteral("/write?db=kestrion")).toUtf8().constData());
            type(d, "influx-token", password);
            tick(d, "radmon");
            type(d, "radmonUser", "station7");
            type(d, "radmon-password", password);
            type(d, "radmonBase", services.toUtf8().constData());
            field<QSpinBox>(d, "uploadEvery")->setValue(30);  // the shortest it takes
            tick(d, "notify");
            type(d, "notify-url", (services + QStringLiteral("/alerts")).toUtf8().constData());
            type(d, "notifyAbove", "20");  // the simulator reports 27 µR/h
            auto* tabs = d->findChild<QTabWidget*>();
            for (int tab = 0; !pictures.isEmpty() && tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                d->grab().save(pictures + QStringLiteral("/publishing-dialog-%1.png").arg(tab));
            }
        });
        find<QPushButton>("publishing")->click();
        QCOMPARE(keyring.value(QStringLiteral("radmon-password")), QString::fromLatin1(password));
        QCOMPARE(keyring.value(QStringLiteral("influx-token")), QString::fromLatin1(password));

        start();
        auto* outputs = find<QTreeWidget>("outputs");
        const auto state = [outputs](const QString& name) {
            const auto rows = outputs->findItems(name, Qt::MatchExactly, 0);
            return rows.isEmpty() ? QString() : rows.first()->text(1);
        };
        const QStringList names = {QStringLiteral("JSON lines"), QStringLiteral("/metrics"), QStringLiteral("MQTT"),
                                   QStringLiteral("InfluxDB"), QStringLiteral("radmon.org"), QStringLiteral("Оповещения")};
        const auto allWork = [&] {
            return std::all_of(names.begin(), names.end(),
                               [&](const QString& name) { return state(name).startsWith(QStringLiteral("работает")); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allWork(), 60000);  // the map's first period ends after 30 s
        if (!pictures.isEmpty()) window->grab().save(pictures + QStringLiteral("/publishing-states.png"));
        // The list of outputs takes its height from the charts: at the window's usual size
        // nothing scrolls.
        window->resize(1100, 720);
        QCoreApplication::processEvents();
        QVERIFY(!window->findChild<QScrollArea*>(QStringLiteral("fit"))->verticalScrollBar()->isVisible());
        // After half a minute with every output, the window still fits a laptop's screen.
        const QStringList out = outOfReach(*window);
        QVERIFY2(out.isEmpty(), qPrintable(out.join('\n')));

        // The password is on no widget of the window.
        for (const auto* edit : window->findChildren<QLineEdit*>()) QVERIFY(!edit->text().contains(QLatin1String(password)));
        for (const auto* label : window->findChildren<QLabel*>()) QVERIFY(!label->text().contains(QLatin1String(password)));
        for (const QString& name : names) QVERIFY(!state(name).contains(QLatin1String(password)));
        stop();

        QFile lines(jsonl);
        QVERIFY(lines.open(QIODevice::ReadOnly));
        QVERIFY(lines.readAll().contains("\"dose_rate_uR_h\":27"));
#endif
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::MonitorWindowTest)
#include "monitor_window_test.moc"
