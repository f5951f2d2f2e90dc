// The window's worker drives the station that kestrion-cli monitor drives: a slow attempt
// costs the slots it overran, told as missed, and rows go to the same record file.
#include "monitor_ui/reading_worker.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <fstream>
#include <thread>
#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "../protocol/sample_reply.h"
#include "../serial/fake_serial_channel.h"
#include "monitor/recording/csv_format.h"
#include "monitor/recording/daily_record_file.h"
#include "monitor/station/monitor_station.h"

namespace kestrion {

#if defined(KESTRION_NETWORK_OUTPUTS) && !defined(_WIN32)
// A socket that listens on a port of the loopback and never accepts: the system takes
// connections from its backlog, and nobody else may listen there.
struct Listening {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Listening() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket, 4) == 0 &&
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~Listening() { ::close(socket); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
};
#endif

class ReadingWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void aSlowAttemptIsMissedSlotsAndEveryReadingIsARow() {
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("run.csv"));
        auto channel = std::make_unique<FakeSerialChannel>();
        FakeSerialChannel& meter = *channel;
        meter.existing = {"/dev/meter"};
        bool slowNext = false;
        meter.whileReading = [&] {
            meter.reply = completeReply();  // a read takes what it finds
            if (std::exchange(slowNext, false)) QThread::msleep(2300);  // the slots due at +2 s and +3 s pass
        };
        ReadingWorker worker(std::move(channel));
        int taken = 0;
        std::vector<std::string> rows;  // as kestrion-cli monitor --csv writes them
        QStringList missed;
        connect(&worker, &ReadingWorker::taken, this, [&](const Reading& reading) {
            rows.push_back(csvRow(reading));
            slowNext = ++taken == 1;
        });
        connect(&worker, &ReadingWorker::missed, this, [&](const QString& cause) { missed << cause; });

        worker.start(QStringLiteral("/dev/meter"), 1, {CsvRecording::Kind::File, csv, {}});
        QTRY_COMPARE_WITH_TIMEOUT(taken, 3, 10000);
        worker.stop();

        const QString overran = QStringLiteral("предыдущая попытка длилась дольше интервала");
        QCOMPARE(missed, QStringList({overran, overran}));
        std::ifstream in(csv.toStdString());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        rows.insert(rows.begin(), csvHeader());
        QCOMPARE(lines, rows);
    }

    // Restarted on its daily files, the window's station judges its first reading against the
    // baseline of yesterday's and today's: ten times that in the minute since is a rise at once,
    // where a station that had to learn first would tell nothing.
    void aRestartKnowsItsBaselineFromTheDailyFiles() {
        QTemporaryDir dir;
        const auto now = std::chrono::system_clock::now();
        const double meterCounter = 1234567;  // what the fake meter's reply holds
        for (const int daysAgo : {1, 0}) {
            Reading day;
            day.time = now - std::chrono::hours(24 * daysAgo);
            day.utcOffsetMinutes = localUtcOffsetMinutes(day.time);
            std::ofstream out(dir.filePath(QString::fromStdString(dailyRecordingName(localDay(day), "Port 5"))).toStdString());
            out << csvHeader() << '\n';
            // Minutes 121 to 61 ago in yesterday's file, 60 to 1 ago in today's; 20 a minute,
            // and 200 in the minute before the live reading.
            for (int m = daysAgo ? 121 : 60; m >= (daysAgo ? 61 : 1); --m) {
                Reading r;
                r.time = now - std::chrono::minutes(m);
                r.values[static_cast<std::size_t>(Quantity::TotalPulses)] = meterCounter - 200 - 20 * (m - 1);
                out << csvRow(r) << '\n';
            }
        }
        auto channel = std::make_unique<FakeSerialChannel>();
        channel->existing = {"/dev/meter"};
        channel->whileReading = [meter = channel.get()] { meter->reply = completeReply(); };
        ReadingWorker worker(std::move(channel));
        QStringList told;
        connect(&worker, &ReadingWorker::noticed, this, [&](ReadingWorker::Notice kind, bool rising, const QString& text) {
            if (kind == ReadingWorker::Notice::Rise && rising) told << text;
        });
        worker.start(QStringLiteral("/dev/meter"), 60, {CsvRecording::Kind::Daily, dir.path(), QStringLiteral("Port 5")});
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 10000);
        worker.stop();
        QVERIFY2(told.first().contains(QStringLiteral("при обычных 20")), qPrintable(told.first()));
    }

    // A meter whose clock runs 100 s ahead is told in the window's own words, once; asked
    // (the "Прибор" tab), the station sets it with one "t" frame and says so.
    void aClockOffIsToldAndSetOnlyWhenAsked_data() {
        QTest::addColumn<QString>("every");
        QTest::addColumn<int>("frames");
        QTest::newRow("not asked") << QString() << 0;
        QTest::newRow("asked") << QStringLiteral("1") << 1;
    }
    void aClockOffIsToldAndSetOnlyWhenAsked() {
        QFETCH(QString, every);
        QFETCH(int, frames);
        auto channel = std::make_unique<FakeSerialChannel>();
        FakeSerialChannel& line = *channel;
        channel->existing = {"/dev/meter"};
        // The meter's clock is 100 or 101 s ahead when the reading's time is taken, whenever
        // that falls: 101 as the reply is made, and the second may turn before.
        channel->whileReading = [meter = channel.get()] {
            meter->reply = completeReply(sampleFieldsWithClock(std::time(nullptr) + 101));
        };
        ReadingWorker worker(std::move(channel));
        QStringList told;
        connect(&worker, &ReadingWorker::noticed, this, [&](ReadingWorker::Notice kind, bool, const QString& text) {
            if (kind == ReadingWorker::Notice::Clock) told << text;
        });
        OptionValues station;
        if (!every.isEmpty()) station[MonitorStation::kSetClockEvery] = every.toStdString();
        worker.start(QStringLiteral("/dev/meter"), 1, {}, station);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), frames + 1, 10000);
        QTest::qWait(2500);  // the readings after it tell nothing more: the fake's clock stays off
        worker.stop();
        QCOMPARE(told.size(), frames + 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Часы прибора спешат на 10")), qPrintable(told.first()));
        if (frames) QVERIFY2(told.last().endsWith(QStringLiteral("поставлены по компьютеру")), qPrintable(told.last()));
        int written = 0;
        for (const auto& call : line.calls) written += call.rfind("write t", 0) == 0 ? 1 : 0;
        QCOMPARE(written, frames);
    }

    // An alert that hangs on a server that never answers is dropped, and said so, instead of
    // waiting out the server: at once when leaving, or when leave() comes during a "Стоп"
    // (the window closing behind it), and after a few seconds on a plain "Стоп".
    void aHungServerHoldsNoStop() {
#if !defined(KESTRION_NETWORK_OUTPUTS) || defined(_WIN32)
        QSKIP("needs the network outputs, and a listening socket of POSIX");
#else
        enum class Stop { Leaving, LeftMeanwhile, Plain };
        for (const Stop how : {Stop::Leaving, Stop::LeftMeanwhile, Stop::Plain}) {
            // A server that takes connections and never answers.
            const Listening hung;
            QVERIFY(hung.port != 0);
            auto channel = std::make_unique<FakeSerialChannel>();
            channel->existing = {"/dev/meter"};
            channel->whileReading = [meter = channel.get()] { meter->reply = completeReply(); };
            ReadingWorker worker(std::move(channel));
            QStringList told;
            connect(&worker, &ReadingWorker::outputNews, this,
                    [&](const QString& name, int, const QString& line) { told << name + QStringLiteral(": ") + line; });
            OptionValues station = fallbackValues();
            station["notify"] = "http://127.0.0.1:" + std::to_string(hung.port) + "/alerts";
            station["notify-above"] = "0.01";
            worker.start(QStringLiteral("/dev/meter"), 1, {}, station);
            pollfd waiting{hung.socket, POLLIN, 0};
            QTRY_VERIFY_WITH_TIMEOUT(::poll(&waiting, 1, 0) == 1, 10000);  // the alert is under way
            std::thread closing([&] {
                QThread::msleep(200);
                if (how == Stop::LeftMeanwhile) worker.leave();
            });
            worker.stop(how == Stop::Leaving);
            closing.join();
            QCOMPARE(told, QStringList({QStringLiteral("alerts: не отправлено оповещений: 1")}));
        }
#endif
    }

    // A recording that is not ours, and outputs that cannot start (an address taken, a folder
    // missing), are told in the window's Russian with their facts.
    void whatCannotStartIsToldInRussian() {
#if !defined(KESTRION_NETWORK_OUTPUTS) || defined(_WIN32)
        QSKIP("needs the network outputs, and a listening socket of POSIX");
#else
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("other.csv"));
        std::ofstream(csv.toStdString()) << "time,other\n1,2\n";
        const Listening taken;
        QVERIFY(taken.port != 0);
        const std::string listen = "127.0.0.1:" + std::to_string(taken.port);

        auto channel = std::make_unique<FakeSerialChannel>();
        channel->existing = {"/dev/meter"};
        ReadingWorker worker(std::move(channel));
        QStringList told;
        connect(&worker, &ReadingWorker::outputNews, this,
                [&](const QString& name, int, const QString& line) { told << name + QStringLiteral(": ") + line; });
        QString recording;
        connect(&worker, &ReadingWorker::recordingFailed, this, [&](const QString& why) { recording = why; });
        OptionValues station = fallbackValues();
        station["listen"] = listen;
        station["jsonl"] = dir.filePath(QStringLiteral("gone/readings.jsonl")).toStdString();
        worker.start(QStringLiteral("/dev/meter"), 60, {CsvRecording::Kind::File, csv, {}}, station);
        worker.stop();

        QCOMPARE(recording, csv + QStringLiteral(": это не запись этой программы: её заголовок «time,other», наш «") +
                                QString::fromStdString(csvHeader()) + QStringLiteral("»"));
        QCOMPARE(told, QStringList({QStringLiteral("JSON lines: %1: нет такого файла или папки")
                                        .arg(dir.filePath(QStringLiteral("gone/readings.jsonl"))),
                                    QStringLiteral("/metrics: не удаётся слушать %1 (не слушает ли там другая программа "
                                                   "или другой монитор?)").arg(QString::fromStdString(listen))}));
#endif
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::ReadingWorkerTest)
#include "reading_worker_test.moc"
