#pragma once
// kestrion-monitor's window: live charts of the dose rate and the climate, recording to
// CSV, opening a recording, and an alarm on the PC. Readings run in a worker thread, so
// the window never freezes, also while the meter is away. It lays out and wires its parts;
// each does its own job.
#include <QElapsedTimer>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <optional>

#include "monitor/reading.h"
#include "monitor/station/monitor_session.h"
#include "monitor_ui/monitor_charts.h"
#include "monitor_ui/reading_thread.h"
#include "monitor_ui/time_series_chart.h"
#include "serial/serial_channel.h"

namespace kestrion {

class AlarmBanner;
class DoseTools;
class FiguresStrip;
class MonitorControls;
class MonitorTray;
class NoticeBanner;
class PortChoice;
class RecordingChoice;
class RecordingOpener;
class SampleDialog;
class StationPanel;

class MonitorWindow final : public QWidget {
    Q_OBJECT
public:
    // Lists the ports that open on `probe`, as the main window does.
    explicit MonitorWindow(SerialChannel& probe);
    ~MonitorWindow() override;

    // Loads a CSV written by kestrion-cli monitor or by this window into the charts, in the
    // background with a progress bar and "Отмена"; the window stays responsive meanwhile.
    void openRecording(const QString& path);
    bool opening() const;
    // The span the charts show: the readings as CSV (as the monitor writes them), or, for a
    // name ending in .png, the charts as a picture. Tells the outcome in the status line.
    bool exportView(const QString& path);

    std::function<void()> beep;  // once per rise above the threshold
    // Whether the desktop shows tray icons: then closing the window while it monitors keeps
    // it monitoring from there.
    std::function<bool()> trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // At login: monitors the remembered port, in the tray where there is one, else minimised.
    void startAtLogin();

    TimeSeriesChart* doseChart() const { return charts_->dose(); }
    StationPanel* station() const { return station_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeControls(QVBoxLayout* layout);
    void listPorts();
    void startWorker();
    void restoreChoices();
    void saveSettings() const;
    void recordingRead(bool read);
    void offerOthersRecording(const QString& path);  // one that another Kestrion records
    void askHowToOpen(const QString& path);
    void startOrStop();
    void taken(const Reading& reading);
    void missed(const QString& cause);
    void showReadings();
    void showFigures();
    void thresholdChanged();
    void showSampleDialog();
    QString readingsForSample();  // why not, when the window cannot give them
    void sampleDone();

    SerialChannel& probe_;
    MonitorSession session_;
    bool portsStale_ = false;  // a port came or went while monitoring
    MonitorControls* controls_;
    PortChoice* ports_;
    RecordingChoice* recording_;
    bool earlierReadingsTried_ = false;  // today's file is opened once, at the first start
    bool startWhenOpened_ = false;
    QString shownRecording_;  // the recording opened last, until a start
    FiguresStrip* figures_;
    AlarmBanner* banner_;
    NoticeBanner* notices_;
    QLabel* status_;
    MonitorCharts* charts_;
    DoseTools* doseTools_;
    RecordingOpener* opener_;
    StationPanel* station_ = nullptr;
    MonitorTray* tray_;
    SampleDialog* sample_ = nullptr;
    struct BeforeSample {
        bool running;
        int interval;
    };
    std::optional<BeforeSample> beforeSample_;  // what a sample changed, to be put back

    ReadingThread readings_;  // ended before the session and the widgets it tells
    bool running_ = false;
    bool quitting_ = false;  // "Выход" chosen in the tray's menu
    QElapsedTimer runningFor_;
};

}  // namespace kestrion
