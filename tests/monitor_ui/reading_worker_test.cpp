// The window's worker drives the station that kestrion-cli monitor drives: a slow attempt
// costs the slots it overran, told as missed, and rows go to the same record file.
#include "monitor_ui/reading_worker.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <fstream>

#include "../protocol/sample_reply.h"
#include "../serial/fake_serial_channel.h"
#include "monitor/csv_format.h"
#include "monitor/monitor_schedule.h"

namespace kestrion {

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

        worker.start(QStringLiteral("/dev/meter"), 1, csv);
        QTRY_COMPARE_WITH_TIMEOUT(taken, 3, 10000);
        worker.stop();

        const QString overran = QString::fromLatin1(MonitorSchedule::kOverranCause);
        QCOMPARE(missed, QStringList({overran, overran}));
        std::ifstream in(csv.toStdString());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        rows.insert(rows.begin(), csvHeader());
        QCOMPARE(lines, rows);
    }
};

}  // namespace kestrion

QTEST_MAIN(kestrion::ReadingWorkerTest)
#include "reading_worker_test.moc"
