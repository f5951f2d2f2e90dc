#pragma once
// kestrion-monitor's window: live charts of the dose rate and the climate, recording to
// CSV, opening a recording, and an alarm on the PC. Readings run in a worker thread, so
// the window never freezes, also while the meter is away.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <functional>

#include "monitor/monitor_session.h"
#include "monitor/reading.h"
#include "monitor_ui/reading_worker.h"
#include "monitor_ui/time_series_chart.h"
#include "serial/serial_channel.h"

namespace kestrion {

class ReadingWorker;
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
    bool opening() const { return loader_ != nullptr || chartsToDraw_ > 0; }
    // The span the charts show: the readings as CSV (as the monitor writes them), or, for a
    // name ending in .png, the charts as a picture. Tells the outcome in the status line.
    bool exportView(const QString& path);

    std::function<void()> beep;  // once per rise above the threshold
    // Whether the desktop shows tray icons: then closing the window while it monitors keeps
    // it monitoring from there.
    std::function<bool()> trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    // At login: monitors the remembered port, in the tray where there is one, else minimised.
    void startAtLogin();

    TimeSeriesChart* doseChart() const { return dose_; }
    StationPanel* station() const { return station_; }  // none where the build has no network outputs

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeTray();
    void trayMessage(const QString& text, QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::Information);
    void makeControls(QVBoxLayout* layout);
    void listPorts();
    void makeCharts(QVBoxLayout* layout);
    void makeDoseTools(QVBoxLayout* layout);
    void startWorker();
    void restoreChoices();
    std::array<TimeSeriesChart*, 4> charts() const;
    void recordingRead(const QString& name);
    void drawNextChart();
    void showSpanStatistics();
    void averagesChosen();
    void showAccumulated(const DoseStatistics& sinceReset);
    void chooseExport();
    void startOrStop();
    void taken(const Reading& reading);
    void missed(const QString& cause);
    void showReadings();
    void showFigures();
    void thresholdChanged();
    void chooseCsv();
    void saveSettings() const;
    void showRecordMode(int mode);
    CsvRecording csvRecording() const;
    QString csvFileToday() const;

    SerialChannel& probe_;
    bool portsStale_ = false;  // a port came or went while monitoring
    QComboBox* ports_;
    QSpinBox* interval_;
    QPushButton* startStop_;
    QComboBox* recordMode_;
    QLineEdit* csv_;
    QPushButton* chooseCsv_;
    std::array<QString, 2> recordPaths_;  // the folder of the daily files, and the one file
    int shownMode_ = 0;                   // of recordMode_, whose path csv_ shows
    bool earlierReadingsTried_ = false;   // today's file is opened once, at the first start
    bool startWhenOpened_ = false;
    QCheckBox* alarmOn_;
    QCheckBox* atLogin_;
    QSpinBox* threshold_;
    QLabel* current_;
    QLabel* range_;
    QLabel* counts_;
    QLabel* banner_;
    QLabel* status_;
    QLabel* statistics_;
    QProgressBar* progress_;
    QPushButton* cancelOpening_;
    TimeSeriesChart* dose_;
    TimeSeriesChart* temperature_;
    TimeSeriesChart* pressure_;
    TimeSeriesChart* battery_;
    QWidget* chartsArea_;
    std::array<QCheckBox*, kMovingAverageSeconds.size()> averageShown_;
    QDateTimeEdit* doseSince_;
    QLabel* accumulated_;
    StationPanel* station_ = nullptr;

    QThread thread_;
    ReadingWorker* worker_;
    bool running_ = false;
    bool quitting_ = false;  // "Выход" chosen in the tray's menu
    QSystemTrayIcon* tray_;
    QElapsedTimer runningFor_;
    MonitorSession session_;
    QThread* loader_ = nullptr;  // opening a recording in the background
    QTimer loadProgress_;
    std::size_t chartsToDraw_ = 0;  // of the recording just read
};

}  // namespace kestrion
