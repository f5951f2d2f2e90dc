// The monitor window's responsiveness and memory: the longest stall of the user-interface
// thread during ten readings against a simulated meter (target under 50 ms, where a
// blocking exchange would stall it 800 ms and more), and the memory of a chart fed a
// week of readings at one a second (target under 300 MB).
// Usage: kestrion-bench-monitor-ui   (with KESTRION_DEV_DIR holding a simulator at ttyUSB0)
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <string>

#include "monitor_ui/monitor_window.h"
#include "process_figures.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"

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

    const long before = residentKb();
    TimeSeriesChart chart(QStringLiteral("week"), {QStringLiteral("dose")}, nullptr);
    const QDateTime start = QDateTime::currentDateTime();
    constexpr int kWeek = 7 * 24 * 3600;
    QElapsedTimer feeding;
    feeding.start();
    for (int i = 0; i < kWeek; ++i) {
        // An outage now and then, so the line has breaks as a real week would.
        const std::optional<double> dose = i % 50'000 < 30 ? std::nullopt : std::optional<double>(10 + i % 13);
        chart.append(start.addSecs(i), {dose});
    }
    qsizetype points = 0;
    for (const auto& stretch : chart.stretches(0)) points += stretch.size();
    std::printf("a week at 1 s (%d readings): %6lld ms to feed, %lld points kept, memory %ld MB (+%ld MB; target < 300)\n",
                kWeek, static_cast<long long>(feeding.elapsed()), static_cast<long long>(points), residentKb() / 1024,
                (residentKb() - before) / 1024);
    return 0;
}
