// The monitor window's responsiveness and memory: the longest stall of the user-interface
// thread during ten readings against a simulated meter (target under 50 ms, where a
// blocking exchange would stall it 800 ms and more), and, for a week of one-second and a
// year of ten-second readings, the time from "open" to the drawn charts, the longest stall
// meanwhile (target under 50 ms) and the memory; and the time to export the week as CSV.
// Usage: kestrion-bench-monitor-ui   (with KESTRION_DEV_DIR holding a simulator at ttyUSB0)
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "monitor/recording/csv_format.h"

#include "monitor_ui/monitor_window.h"
#include "process_figures.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"

namespace {

using namespace kestrion;

// The longest gap between beats of a 5 ms timer on the user-interface thread while `until` is false.
qint64 longestStall(const std::function<bool()>& until) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    while (!until()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    return longest;
}

void openAndDraw(MonitorWindow& window, const char* name, int rows, int step) {
    const auto path = std::filesystem::temp_directory_path() / (std::string("kestrion-bench-") + name + ".csv");
    {
        std::ofstream out(path);
        out << csvHeader() << '\n';
        Reading r;
        const auto start = std::chrono::system_clock::now() - std::chrono::seconds(static_cast<long>(rows) * step);
        for (int i = 0; i < rows; ++i) {
            r.time = start + std::chrono::seconds(static_cast<long>(i) * step);
            r.values[0] = 10 + i % 13;
            r.values[8] = 21.5;
            r.values[11] = 745.2;
            r.values[14] = 4100;
            out << csvRow(r) << '\n';
        }
    }
    const long before = residentKb();
    QElapsedTimer opening;
    opening.start();
    window.openRecording(QString::fromStdString(path.string()));
    const qint64 stall = longestStall([&] { return !window.opening(); });
    std::printf("open a %s (%d readings): drawn after %lld ms, longest UI stall %lld ms (target < 50), "
                "memory %ld MB (+%ld MB)\n",
                name, rows, static_cast<long long>(opening.elapsed()), static_cast<long long>(stall), residentKb() / 1024,
                (residentKb() - before) / 1024);
    std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    using namespace kestrion;
    const auto probe = makeSerialChannel(kProbeBaud);
    MonitorWindow window(*probe);
    window.show();
    if (window.findChild<QComboBox*>(QStringLiteral("ports"))->count() == 0) {
        std::fprintf(stderr, "no port opens: start kestrion-sim first\n");
        return 1;
    }
    window.findChild<QSpinBox*>(QStringLiteral("interval"))->setValue(1);
    window.findChild<QPushButton*>(QStringLiteral("startStop"))->click();

    // A 5 ms beat on the user-interface thread: the longest gap between beats is the stall.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start(5);
    QTimer::singleShot(10'000, &app, &QApplication::quit);  // ten readings at one a second
    QApplication::exec();
    beat.stop();
    std::printf("longest UI stall over 10 readings: %6lld ms (target < 50; a blocking exchange: >= 800)\n",
                static_cast<long long>(longest - 5));

    window.findChild<QPushButton*>(QStringLiteral("startStop"))->click();  // stop
    openAndDraw(window, "week", 7 * 86400, 1);
    // Export runs on the user-interface thread, under a wait cursor.
    const auto exported = std::filesystem::temp_directory_path() / "kestrion-bench-export.csv";
    QElapsedTimer exporting;
    exporting.start();
    window.exportView(QString::fromStdString(exported.string()));
    std::printf("export the week as CSV: %lld ms, %llu MB\n", static_cast<long long>(exporting.elapsed()),
                static_cast<unsigned long long>(std::filesystem::file_size(exported) >> 20));
    std::filesystem::remove(exported);
    openAndDraw(window, "year", 365 * 8640, 10);
    return 0;
}
