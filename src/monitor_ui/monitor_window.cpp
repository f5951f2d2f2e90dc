#include "monitor_ui/monitor_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include "monitor/daily_record_file.h"
#include "monitor/dose_statistics.h"
#include "monitor/number_format.h"
#include "monitor/recording.h"
#include "monitor/recording_file.h"
#include "monitor_ui/autostart.h"
#include "monitor_ui/port_watch.h"
#include "monitor_ui/reading_worker.h"
#include "monitor_ui/station_panel.h"
#include "monitor_ui/station_settings.h"
#include "serial/port_discovery.h"
#include "serial/port_names.h"
#include "version.h"
#include "widgets/port_tooltip.h"

namespace kestrion {
namespace {

using Q = Quantity;

QString number(std::optional<double> v, int decimals = 1) {
    return v ? QString::fromStdString(formatNumber(*v, decimals)) : QStringLiteral("—");
}

QDateTime localTime(const Reading& r) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(r.time.time_since_epoch()).count());
}

QString shownTime(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Where the licences of the libraries shipped with the program are: beside it on Windows,
// in the package's copyright file elsewhere.
QString licencesPlace() {
#ifdef _WIN32
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/licenses/README.txt"));
#else
    return QStringLiteral("/usr/share/doc/kestrion/copyright");
#endif
}

// "1 мин", "10 мин", "1 ч"
QString windowName(std::int64_t seconds) {
    return seconds < 3600 ? QStringLiteral("%1 мин").arg(seconds / 60) : QStringLiteral("%1 ч").arg(seconds / 3600);
}

QString averageKey(std::int64_t seconds) { return QStringLiteral("average%1").arg(seconds); }

// "0.0123 мкЗв (1.23 мкР)"
QString doseText(const DoseStatistics& s) {
    return QStringLiteral("%1 мкЗв (%2 мкР)").arg(number(s.dose_uR / 100, 4), number(s.dose_uR, 2));
}

// ", без показаний 7210 с", or nothing when the readings cover the span.
QString uncoveredText(const DoseStatistics& s) {
    return s.uncoveredSeconds > 0 ? QStringLiteral(", без показаний %1 с").arg(s.uncoveredSeconds, 0, 'f', 0) : QString();
}

// The window's column of rows. It does not size its height by its width, as a wrapped label
// in it would make it: a scroll area holds such a column at its preferred height, and the
// charts would never give up height to a list of outputs.
class WindowColumn final : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

// Room for the title bar and the borders, which the window's own size leaves out.
constexpr QSize kFrameAllowance{16, 48};

// The ways of recording, in the order of their list.
enum RecordMode { kDaily, kOneFile, kNoRecording };

QString defaultRecordFolder() {
    return QDir::toNativeSeparators(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Kestrion")));
}

// What to do when no port is listed.
QString noPortHint() {
    return QStringLiteral("Порт прибора не найден. Подключите прибор: его порт появится в списке сам. "
                          "Если нет, «kestrion-cli doctor» скажет почему и что делать (README: «%1»).")
#ifdef _WIN32
        .arg(QStringLiteral("Windows"));
#else
        .arg(QStringLiteral("Serial ports on Linux"));
#endif
}

}  // namespace

MonitorWindow::MonitorWindow(SerialChannel& probe) : probe_(probe), worker_(new ReadingWorker) {
    qRegisterMetaType<kestrion::Reading>("kestrion::Reading");
    setWindowTitle(QStringLiteral("Kestrion — мониторинг"));
    beep = [] { QApplication::beep(); };

    // In a scroll area: on a small screen (a laptop at 150 %) the content scrolls rather than
    // making the window taller than the screen.
    auto* content = new QWidget;
    auto* layout = new WindowColumn(content);
    makeControls(layout);
    listPorts();
    // The port being read does not open for the probe, and the probe would take it from the
    // reading for a moment: while monitoring, the list is brought up to date at the stop.
    connect(new PortWatch(this), &PortWatch::changed, this, [this] {
        portsStale_ = running_;
        if (!running_) listPorts();
    });
    makeDoseTools(layout);
    makeCharts(layout);
    layout->addWidget(statistics_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    bottom->addWidget(cancelOpening_);
    layout->addLayout(bottom);
    auto* fit = new QScrollArea;
    fit->setObjectName(QStringLiteral("fit"));
    fit->setFrameShape(QFrame::NoFrame);
    fit->setFocusPolicy(Qt::NoFocus);  // the first Tab goes to the port list, as before
    fit->setWidgetResizable(true);
    fit->setWidget(content);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(fit);
    QSize size(1100, 720);
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size() - kFrameAllowance);
    resize(size);
    makeTray();
    startWorker();
    restoreChoices();
    showFigures();
}

// The icon that stands for the window while it monitors, with its menu.
void MonitorWindow::makeTray() {
    tray_ = new QSystemTrayIcon(windowIcon(), this);
    tray_->setToolTip(windowTitle());
    auto* menu = new QMenu(this);
    auto* open = menu->addAction(QStringLiteral("Открыть"));
    auto* quit = menu->addAction(QStringLiteral("Выход"));
    quit->setObjectName(QStringLiteral("quit"));
    tray_->setContextMenu(menu);
    const auto show = [this] {
        showNormal();
        raise();
        activateWindow();
    };
    connect(open, &QAction::triggered, this, show);
    connect(tray_, &QSystemTrayIcon::activated, this, [show](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) show();
    });
    connect(quit, &QAction::triggered, this, [this] {
        quitting_ = true;
        close();
    });
}

void MonitorWindow::trayMessage(const QString& text, QSystemTrayIcon::MessageIcon icon) {
    if (tray_->isVisible()) tray_->showMessage(windowTitle(), text, icon);
}

// While it monitors and a tray is there, closing only hides the window; "Выход" ends it all.
void MonitorWindow::closeEvent(QCloseEvent* event) {
    if (running_ && !quitting_ && trayAvailable()) {
        hide();
        trayMessage(QStringLiteral("Мониторинг продолжается. «Выход» в меню значка завершает программу."));
        event->ignore();
        return;
    }
    if (running_) startOrStop();
    tray_->hide();
    event->accept();
    QCoreApplication::quit();  // also when dialogs are left: the tray kept the program past its window
}

// The ports that open now, the one chosen kept: a port that went away stays in the list,
// marked, so that the choice holds when the meter comes back.
void MonitorWindow::listPorts() {
    const QString chosen = ports_->currentText();
    const QSignalBlocker quiet(ports_);
    ports_->clear();
    for (const auto& port : discoverPorts(probe_)) {
        ports_->addItem(QString::fromStdString(port.text));
        ports_->setItemData(ports_->count() - 1, portToolTip(port), Qt::ToolTipRole);
    }
    if (!chosen.isEmpty() && ports_->findText(chosen) < 0) {
        ports_->addItem(chosen);
        ports_->setItemData(ports_->count() - 1, QStringLiteral("Порт пропал: прибор отключён?"), Qt::ToolTipRole);
        ports_->setItemData(ports_->count() - 1, QColor(Qt::gray), Qt::ForegroundRole);
    }
    if (!chosen.isEmpty()) ports_->setCurrentIndex(ports_->findText(chosen));
    if (ports_->count() == 0) status_->setText(noPortHint());
    else if (status_->text() == noPortHint()) status_->clear();
}

// The port chosen last, also when it did not open yet (a meter plugged in after login): its
// readings come once it answers, and no other port is read instead.
void MonitorWindow::startAtLogin() {
    const QString port = monitorSettings().value(QStringLiteral("port")).toString();
    if (port.isEmpty()) {
        status_->setText(QStringLiteral("Выберите порт."));
    } else {
        if (ports_->findText(port) < 0) ports_->addItem(port);
        ports_->setCurrentText(port);
        if (!running_) startOrStop();
    }
    if (!running_ || !trayAvailable()) showMinimized();  // nothing to monitor: the window says why
}

// Two rows of controls, the figures and the alarm banner.
void MonitorWindow::makeControls(QVBoxLayout* layout) {
    ports_ = new QComboBox;
    ports_->setObjectName(QStringLiteral("ports"));
    interval_ = new QSpinBox;
    interval_->setObjectName(QStringLiteral("interval"));
    interval_->setRange(1, 3600);
    interval_->setSuffix(QStringLiteral(" с"));
    startStop_ = new QPushButton(QStringLiteral("Старт"));
    startStop_->setObjectName(QStringLiteral("startStop"));
    recordMode_ = new QComboBox;
    recordMode_->setObjectName(QStringLiteral("recordMode"));
    recordMode_->addItems({QStringLiteral("по дням в папку"), QStringLiteral("в один файл"), QStringLiteral("без записи")});
    csv_ = new QLineEdit;
    csv_->setObjectName(QStringLiteral("csvPath"));
    chooseCsv_ = new QPushButton(QStringLiteral("…"));
    auto* open = new QPushButton(QStringLiteral("Открыть запись…"));
    auto* exportView = new QPushButton(QStringLiteral("Экспорт…"));
    exportView->setToolTip(QStringLiteral("Показания на графике в CSV или графики в PNG"));
    auto* about = new QPushButton(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("about"));
    auto* showAll = new QPushButton(QStringLiteral("Показать всё"));
    showAll->setObjectName(QStringLiteral("showAll"));
    auto* clear = new QPushButton(QStringLiteral("Очистить"));
    clear->setObjectName(QStringLiteral("clear"));
    clear->setToolTip(QStringLiteral("Убрать с графиков все показания и начать сначала"));
    alarmOn_ = new QCheckBox(QStringLiteral("Сигнал при фоне от, мкР/ч:"));
    alarmOn_->setObjectName(QStringLiteral("alarmOn"));
    atLogin_ = new QCheckBox(QStringLiteral("Запускать при входе в систему"));
    atLogin_->setObjectName(QStringLiteral("atLogin"));
    atLogin_->setToolTip(QStringLiteral("Свёрнутым, с опросом последнего порта"));
    atLogin_->setChecked(startsAtLogin());
    threshold_ = new QSpinBox;
    threshold_->setObjectName(QStringLiteral("threshold"));
    threshold_->setRange(1, 1000000);

    chooseCsv_->setMaximumWidth(chooseCsv_->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
    auto* reading = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("Порт:")), ports_,
                                                      new QLabel(QStringLiteral("Интервал:")), interval_, startStop_}) {
        reading->addWidget(w);
    }
    reading->addSpacing(24);
    reading->addWidget(alarmOn_);
    reading->addWidget(threshold_);
    reading->addStretch(1);
    reading->addWidget(showAll);
    reading->addWidget(clear);
    reading->addWidget(about);
    auto* recording = new QHBoxLayout;
    recording->addWidget(new QLabel(QStringLiteral("Запись в CSV:")));
    recording->addWidget(recordMode_);
    recording->addWidget(csv_, 1);
    recording->addWidget(chooseCsv_);
    recording->addWidget(open);
    recording->addWidget(exportView);
#ifdef KESTRION_NETWORK_OUTPUTS
    auto* publishing = new QPushButton(QStringLiteral("Публикация…"));
    publishing->setObjectName(QStringLiteral("publishing"));
    publishing->setToolTip(QStringLiteral("JSON lines, /metrics, MQTT, карты радиационного фона, оповещения"));
    recording->addWidget(publishing);
    station_ = new StationPanel;
    connect(publishing, &QPushButton::clicked, this, [this] {
        if (const QString told = station_->choose(); !told.isEmpty()) status_->setText(told);
    });
#endif
    recording->addWidget(atLogin_);

    current_ = new QLabel;
    current_->setObjectName(QStringLiteral("current"));
    QFont big = current_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    current_->setFont(big);
    range_ = new QLabel;
    counts_ = new QLabel;
    counts_->setObjectName(QStringLiteral("counts"));
    banner_ = new QLabel;
    banner_->setObjectName(QStringLiteral("banner"));
    banner_->setStyleSheet(QStringLiteral("background: #c00000; color: white; padding: 4px; font-weight: bold;"));
    banner_->hide();
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    statistics_ = new QLabel;
    statistics_->setObjectName(QStringLiteral("statistics"));
    statistics_->setWordWrap(true);
    for (auto* label : {current_, range_, counts_, banner_, status_, statistics_}) label->setTextFormat(Qt::PlainText);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(240);
    progress_->hide();
    cancelOpening_ = new QPushButton(QStringLiteral("Отмена"));
    cancelOpening_->setObjectName(QStringLiteral("cancelOpening"));
    cancelOpening_->hide();
    connect(cancelOpening_, &QPushButton::clicked, this, [this] { session_.cancelOpening(); });
    connect(&loadProgress_, &QTimer::timeout, this,
            [this] { progress_->setValue(static_cast<int>(session_.openedShare() * 1000)); });

    auto* figures = new QHBoxLayout;
    figures->addWidget(current_);
    figures->addSpacing(24);
    figures->addWidget(range_);
    figures->addSpacing(24);
    figures->addWidget(counts_);
    figures->addStretch(1);

    layout->addLayout(reading);
    layout->addLayout(recording);
    layout->addLayout(figures);
    layout->addWidget(banner_);
    if (station_) layout->addWidget(station_);

    connect(startStop_, &QPushButton::clicked, this, &MonitorWindow::startOrStop);
    connect(chooseCsv_, &QPushButton::clicked, this, &MonitorWindow::chooseCsv);
    connect(recordMode_, &QComboBox::currentIndexChanged, this, &MonitorWindow::showRecordMode);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть запись"), QString(),
                                                          QStringLiteral("CSV (*.csv);;Все файлы (*)"));
        if (!path.isEmpty()) openRecording(path);
    });
    connect(exportView, &QPushButton::clicked, this, &MonitorWindow::chooseExport);
    connect(about, &QPushButton::clicked, this, [this] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("О программе"),
                        QStringLiteral("Kestrion — мониторинг %1\n"
                                       "Графики, запись и публикация показаний дозиметра.\n"
                                       "Лицензия: GNU GPL 3.0 или новее.\n"
                                       "Библиотеки в составе программы и их лицензии: %2")
                            .arg(QString::fromLatin1(kVersion), licencesPlace()),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
    connect(showAll, &QPushButton::clicked, this, [this] {
        for (auto* chart : charts()) chart->showAll();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        session_.clear();
        banner_->hide();
        showFigures();
        showReadings();
        for (auto* chart : charts()) chart->showAll();
    });
    connect(alarmOn_, &QCheckBox::toggled, this, &MonitorWindow::thresholdChanged);
    connect(atLogin_, &QCheckBox::toggled, this, [this](bool on) {
        if (const QString why = setStartsAtLogin(on); !why.isEmpty()) {
            status_->setText(QStringLiteral("Не удалось изменить запуск при входе: ") + why);
            const QSignalBlocker keep(atLogin_);
            atLogin_->setChecked(!on);
        }
    });
    connect(threshold_, &QSpinBox::valueChanged, this, &MonitorWindow::thresholdChanged);
}

// Moving averages on the dose chart, and the dose accumulated since a time the user sets.
void MonitorWindow::makeDoseTools(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Скользящее среднее:")));
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        averageShown_[i] = new QCheckBox(windowName(kMovingAverageSeconds[i]));
        averageShown_[i]->setObjectName(averageKey(kMovingAverageSeconds[i]));
        row->addWidget(averageShown_[i]);
    }
    doseSince_ = new QDateTimeEdit;
    doseSince_->setObjectName(QStringLiteral("doseSince"));
    doseSince_->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    doseSince_->setCalendarPopup(true);
    // A digit's room more: with the calendar's arrow, Windows' style cuts off the last second.
    doseSince_->setMinimumWidth(doseSince_->sizeHint().width() + doseSince_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    doseSince_->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(0));
    accumulated_ = new QLabel;
    accumulated_->setObjectName(QStringLiteral("accumulated"));
    accumulated_->setTextFormat(Qt::PlainText);
    auto* reset = new QPushButton(QStringLiteral("Сбросить"));
    reset->setObjectName(QStringLiteral("resetDose"));
    reset->setToolTip(QStringLiteral("Считать дозу с этого момента"));
    row->addSpacing(24);
    row->addWidget(new QLabel(QStringLiteral("Доза с")));
    row->addWidget(doseSince_);
    row->addWidget(accumulated_);
    row->addWidget(reset);
    row->addStretch(1);
    layout->addLayout(row);

    connect(reset, &QPushButton::clicked, this,
            [this] { doseSince_->setDateTime(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch())); });
    // Remembered at once: the point a dose is counted from outlives a crash.
    connect(doseSince_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& since) {
        monitorSettings().setValue(QStringLiteral("doseSince"), since.toSecsSinceEpoch());
        session_.setDoseSince(since.toSecsSinceEpoch());
        showAccumulated(session_.sinceReset());
    });
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        connect(averageShown_[i], &QCheckBox::toggled, this, [this, i](bool shown) {
            averagesChosen();
            dose_->setLineShown(i + 1, shown);
        });
    }
}

void MonitorWindow::makeCharts(QVBoxLayout* layout) {
    std::vector<ChartLine> doseLines{{QStringLiteral("мкР/ч"), Q::DoseRate}};
    for (std::size_t i = 0; i < kMovingAverageSeconds.size(); ++i) {
        doseLines.push_back({QStringLiteral("среднее ") + windowName(kMovingAverageSeconds[i]), Q::DoseRate, &session_.averages()[i], false});
    }
    dose_ = new TimeSeriesChart(QStringLiteral("Фон, мкР/ч"), doseLines, this);
    temperature_ = new TimeSeriesChart(QStringLiteral("Температура, °C"), {{QStringLiteral("°C"), Q::TemperatureCurrent}}, this);
    pressure_ = new TimeSeriesChart(QStringLiteral("Давление, мм рт. ст."), {{QStringLiteral("мм рт. ст."), Q::PressureCurrent}}, this);
    battery_ = new TimeSeriesChart(QStringLiteral("Батарея, мВ"), {{QStringLiteral("мВ"), Q::BatteryVoltage}}, this);
    for (auto* chart : charts()) chart->setSource(&session_.readings());
    connect(dose_, &TimeSeriesChart::viewChanged, this, &MonitorWindow::showSpanStatistics);
    chartsArea_ = new QWidget;
    auto* grid = new QGridLayout(chartsArea_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(dose_, 0, 0, 1, 3);
    grid->addWidget(temperature_, 1, 0);
    grid->addWidget(pressure_, 1, 1);
    grid->addWidget(battery_, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    layout->addWidget(chartsArea_, 1);
}

void MonitorWindow::startWorker() {
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &ReadingWorker::taken, this, &MonitorWindow::taken);
    connect(worker_, &ReadingWorker::missed, this, &MonitorWindow::missed);
    connect(worker_, &ReadingWorker::recordingFailed, this,
            [this](const QString& why) { status_->setText(QStringLiteral("Запись не удалась: ") + why); });
#ifdef KESTRION_NETWORK_OUTPUTS
    connect(worker_, &ReadingWorker::outputStarted, station_, &StationPanel::started);
    connect(worker_, &ReadingWorker::outputNews, station_, &StationPanel::news);
#endif
    thread_.start();
}

// What the user chose last time; the main window keeps nothing, this one does.
void MonitorWindow::restoreChoices() {
    auto saved = monitorSettings();
    const int port = ports_->findText(saved.value(QStringLiteral("port")).toString());
    if (port >= 0) ports_->setCurrentIndex(port);
    interval_->setValue(saved.value(QStringLiteral("interval"), 10).toInt());
    threshold_->setValue(saved.value(QStringLiteral("threshold"), 50).toInt());
    alarmOn_->setChecked(saved.value(QStringLiteral("alarmOn"), false).toBool());
    for (auto* shown : averageShown_) shown->setChecked(saved.value(shown->objectName(), false).toBool());
    doseSince_->setDateTime(QDateTime::fromSecsSinceEpoch(
        saved.value(QStringLiteral("doseSince"), QDateTime::currentSecsSinceEpoch()).toLongLong()));
    threshold_->setEnabled(alarmOn_->isChecked());
    recordPaths_ = {saved.value(QStringLiteral("recordFolder"), defaultRecordFolder()).toString(),
                    saved.value(QStringLiteral("recordFile")).toString()};
    const int mode = std::clamp(saved.value(QStringLiteral("recordMode"), kDaily).toInt(), 0, int(kNoRecording));
    shownMode_ = kNoRecording;  // nothing shown yet to keep
    const QSignalBlocker quiet(recordMode_);
    recordMode_->setCurrentIndex(mode);
    showRecordMode(mode);
}

// Each way of recording keeps its own path: switching back finds the folder or the file as it was.
void MonitorWindow::showRecordMode(int mode) {
    if (shownMode_ != kNoRecording) recordPaths_[shownMode_] = csv_->text();
    shownMode_ = mode;
    csv_->setText(mode == kNoRecording ? QString() : recordPaths_[mode]);
    csv_->setPlaceholderText(mode == kDaily ? QStringLiteral("папка") : mode == kOneFile ? QStringLiteral("файл") : QString());
    csv_->setEnabled(mode != kNoRecording);
    chooseCsv_->setEnabled(mode != kNoRecording);
}

// Where the rows of a start go; a way without a path records nothing.
CsvRecording MonitorWindow::csvRecording() const {
    const QString path = csv_->text().trimmed();
    if (path.isEmpty() || shownMode_ == kNoRecording) return {};
    return {shownMode_ == kDaily ? CsvRecording::Kind::Daily : CsvRecording::Kind::File, path, ports_->currentText()};
}

// The file that today's rows go to, for the status line and for the readings already there.
QString MonitorWindow::csvFileToday() const {
    const CsvRecording csv = csvRecording();
    if (csv.kind != CsvRecording::Kind::Daily) return csv.path;
    const auto now = std::chrono::system_clock::now();
    const std::string day = localDay(Reading{now, localUtcOffsetMinutes(now), {}});
    return QDir(csv.path).filePath(QString::fromStdString(dailyRecordingName(day, csv.portLabel.toStdString())));
}

std::array<TimeSeriesChart*, 4> MonitorWindow::charts() const { return {dose_, temperature_, pressure_, battery_}; }

void MonitorWindow::averagesChosen() {
    MonitorSession::AveragesShown shown;
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = averageShown_[i]->isChecked();
    session_.setAveragesShown(shown);
    showAccumulated(session_.sinceReset());
}

void MonitorWindow::showAccumulated(const DoseStatistics& s) {
    if (s.readings == 0) {
        accumulated_->setText(QStringLiteral("нет показаний с этого времени"));
        return;
    }
    accumulated_->setText(QStringLiteral("%1 по %2 показаниям с %3%4")
                              .arg(doseText(s))
                              .arg(s.readings)
                              .arg(shownTime(s.firstSeconds), uncoveredText(s)));
}

MonitorWindow::~MonitorWindow() {
    if (loader_) {
        session_.cancelOpening();
        loader_->wait();
    }
    saveSettings();
    worker_->leave();  // cuts short a "Стоп" still waiting for a server, ahead of this stop
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stop(true); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void MonitorWindow::saveSettings() const {
    auto saved = monitorSettings();
    saved.setValue(QStringLiteral("port"), ports_->currentText());
    saved.setValue(QStringLiteral("interval"), interval_->value());
    saved.setValue(QStringLiteral("threshold"), threshold_->value());
    saved.setValue(QStringLiteral("alarmOn"), alarmOn_->isChecked());
    for (auto* shown : averageShown_) saved.setValue(shown->objectName(), shown->isChecked());
    auto paths = recordPaths_;
    if (shownMode_ != kNoRecording) paths[shownMode_] = csv_->text();
    saved.setValue(QStringLiteral("recordMode"), shownMode_);
    saved.setValue(QStringLiteral("recordFolder"), paths[kDaily]);
    saved.setValue(QStringLiteral("recordFile"), paths[kOneFile]);
    // Where the dialogs for opening and exporting start.
    if (const QString path = csv_->text(); !path.isEmpty()) {
        saved.setValue(QStringLiteral("folder"), shownMode_ == kDaily ? path : QFileInfo(path).absolutePath());
    }
}

void MonitorWindow::chooseCsv() {
    const QString path =
        shownMode_ == kDaily
            ? QFileDialog::getExistingDirectory(this, QStringLiteral("Папка для записей по дням"), csv_->text())
            : QFileDialog::getSaveFileName(this, QStringLiteral("Записывать в"), csv_->text(), QStringLiteral("CSV (*.csv)"),
                                           nullptr, QFileDialog::DontConfirmOverwrite);  // rows are appended
    if (!path.isEmpty()) csv_->setText(QDir::toNativeSeparators(path));
}

void MonitorWindow::startOrStop() {
    if (running_) {
        QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->stop(); }, Qt::QueuedConnection);
        running_ = false;
        tray_->hide();
        startStop_->setText(QStringLiteral("Старт"));
        status_->setText(QStringLiteral("Остановлено."));
        showFigures();
        if (std::exchange(portsStale_, false)) listPorts();
        return;
    }
    PortSelection selection;
    selection.select(ports_->currentText().toStdString());
    const QString device = QString::fromStdString(serialDeviceName(selection.portNumber()));
    if (device.isEmpty()) {
        status_->setText(ports_->count() == 0 ? noPortHint() : QStringLiteral("Выберите порт."));
        return;
    }
    // The first start of the day on a port already recorded: that day's earlier readings first.
    if (!std::exchange(earlierReadingsTried_, true) && session_.readings().size() == 0 && !loader_ &&
        csvRecording().kind == CsvRecording::Kind::Daily && QFileInfo(csvFileToday()).isFile()) {
        startWhenOpened_ = true;
        openRecording(csvFileToday());
        return;
    }
    if (loader_) session_.cancelOpening();
    saveSettings();
    session_.resumeRun(std::chrono::system_clock::now());  // a stop and a start lose nothing
    showAccumulated(session_.sinceReset());
    for (auto* chart : charts()) chart->showAll();
    running_ = true;
    if (trayAvailable()) tray_->show();
    runningFor_.start();
    startStop_->setText(QStringLiteral("Стоп"));
    const QString file = csvFileToday();
    status_->setText(QStringLiteral("Опрос ") + device +
                     (file.isEmpty() ? QStringLiteral(", без записи") : QStringLiteral(", запись в ") + QDir::toNativeSeparators(file)));
    StationChoices station;
#ifdef KESTRION_NETWORK_OUTPUTS
    startStop_->setEnabled(false);  // reading the keyring runs events: no second start meanwhile
    station = station_->starting();
    startStop_->setEnabled(true);
#endif
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, device, interval = interval_->value(), csv = csvRecording(), station] {
            worker->start(device, interval, csv, station);
        },
        Qt::QueuedConnection);
}

void MonitorWindow::taken(const Reading& r) {
    if (!running_) return;  // a reading under way when the user stopped
    const auto told = session_.taken(r);
    if (told.change == SessionFigures::Change::OutageEnded) {
        status_->setText(
            QStringLiteral("Связь с прибором восстановлена после %1 пропущенных.").arg(session_.figures().missedInOutage()));
        trayMessage(status_->text());
    }
    showReadings();
    if (told.alarmRose) {
        banner_->setText(QStringLiteral("Фон достиг порога в %1: %2 мкР/ч")
                             .arg(localTime(r).toString(QStringLiteral("HH:mm:ss")), number(r[Q::DoseRate], 0)));
        banner_->show();
        trayMessage(banner_->text(), QSystemTrayIcon::Warning);
        if (beep) beep();
    }
    showFigures();
}

void MonitorWindow::missed(const QString& cause) {
    if (!running_) return;
    if (session_.missed(std::chrono::system_clock::now()).change == SessionFigures::Change::OutageBegan) {
        status_->setText(QStringLiteral("Нет показаний: ") + cause + QStringLiteral(". Опрос продолжается."));
        trayMessage(status_->text(), QSystemTrayIcon::Warning);
    }
    showReadings();
    showFigures();
}

void MonitorWindow::showReadings() {
    showAccumulated(session_.sinceReset());
    for (auto* chart : charts()) chart->refresh();
}

void MonitorWindow::showFigures() {
    const SessionFigures& figures = session_.figures();
    const auto last = figures.lastDoseRate();
    current_->setText(QStringLiteral("%1 мкР/ч = %2 мкЗв/ч").arg(number(last), number(last ? std::optional(*last / 100) : std::nullopt, 3)));
    current_->setToolTip(QStringLiteral("100 мкР/ч = 1 мкЗв/ч"));
    QPalette palette = current_->palette();
    palette.setColor(QPalette::WindowText, session_.alarm().above() ? Qt::red : QApplication::palette().color(QPalette::WindowText));
    current_->setPalette(palette);
    range_->setText(QStringLiteral("мин %1 · среднее %2 · макс %3 мкР/ч  (100 мкР/ч = 1 мкЗв/ч)")
                        .arg(number(figures.minDoseRate()), number(figures.meanDoseRate()), number(figures.maxDoseRate())));
    const qint64 seconds = running_ ? runningFor_.elapsed() / 1000 : 0;
    counts_->setText(QStringLiteral("показаний %1, пропущено %2, идёт %3")
                         .arg(figures.takenCount())
                         .arg(figures.missedCount())
                         .arg(QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"))));
}

void MonitorWindow::thresholdChanged() {
    threshold_->setEnabled(alarmOn_->isChecked());
    const std::optional<double> threshold =
        alarmOn_->isChecked() ? std::optional<double>(threshold_->value()) : std::nullopt;
    session_.setThreshold(threshold);
    dose_->setThreshold(threshold);
    if (!threshold) banner_->hide();
    showFigures();
}

void MonitorWindow::openRecording(const QString& path) {
    if (running_) startOrStop();
    if (loader_) return;  // one at a time
    auto file = std::make_shared<RecordingFile>(openRecordingFile(std::filesystem::path(path.toStdU16String())));
    const QString cannot = QStringLiteral("Не удалось открыть ") + path + QStringLiteral(": ");
    switch (file->fault) {
    case RecordingFile::Fault::None: break;
    case RecordingFile::Fault::CannotOpen:
        status_->setText(cannot + QString::fromLocal8Bit(std::strerror(file->error)));
        return;
    case RecordingFile::Fault::NotAFile:
        status_->setText(cannot + QStringLiteral("это не файл записи, а папка или устройство"));
        return;
    case RecordingFile::Fault::TooLarge:
        status_->setText(cannot + QStringLiteral("файл больше %1 ГиБ, такой записи не бывает").arg(kLargestRecording >> 30));
        return;
    }
    loader_ = QThread::create(session_.opening(std::move(file)));
    connect(loader_, &QThread::finished, this, [this, name = QFileInfo(path).fileName()] { recordingRead(name); });
    status_->setText(QStringLiteral("Открывается ") + QFileInfo(path).fileName() + QStringLiteral("…"));
    progress_->setValue(0);
    progress_->show();
    cancelOpening_->show();
    loadProgress_.start(50);
    loader_->start();
}

void MonitorWindow::recordingRead(const QString& name) {
    loadProgress_.stop();
    progress_->hide();
    cancelOpening_->hide();
    loader_->deleteLater();
    loader_ = nullptr;
    const auto opened = session_.finishOpening();
    // Today's earlier readings were opened for a start: it follows once they are shown.
    const auto thenStart = qScopeGuard([this, start = std::exchange(startWhenOpened_, false)] {
        if (start) startOrStop();
    });
    if (opened.cancelled) {
        status_->setText(QStringLiteral("Открытие ") + name + QStringLiteral(" отменено."));
        return;
    }
    if (!opened.duplicateColumn.empty()) {
        status_->setText(QStringLiteral("Не удалось открыть %1: столбец «%2» назван в заголовке дважды.")
                             .arg(name, QString::fromStdString(opened.duplicateColumn)));
        return;
    }
    showAccumulated(session_.sinceReset());
    chartsToDraw_ = charts().size();
    drawNextChart();
    status_->setText(QStringLiteral("%1: %2 показаний, пропущено строк: %3").arg(name).arg(session_.readings().size()).arg(opened.skipped) +
                     (opened.badCells ? QStringLiteral(", нечитаемых значений: %1").arg(opened.badCells) : QString()));
    showFigures();
}

// A chart per turn of the event loop: the four reductions of a year at once would stall the window.
void MonitorWindow::drawNextChart() {
    if (chartsToDraw_ == 0) return;
    charts()[charts().size() - chartsToDraw_]->showAll();
    if (--chartsToDraw_ > 0) QTimer::singleShot(0, this, &MonitorWindow::drawNextChart);
}

// What kestrion-cli stats says, for the span the dose chart shows.
void MonitorWindow::showSpanStatistics() {
    const auto [from, to] = dose_->visibleSeconds();
    const DoseStatistics s = session_.statistics(from, to);
    const RecordedColumns& readings = session_.readings();
    if (s.readings == 0) {
        statistics_->clear();
        return;
    }
    statistics_->setText(
        QStringLiteral("На графике с %1 по %2: показаний %3; фон мин %4 · среднее %5 · макс %6 мкР/ч; доза %7%8; "
                       "импульсов %9%10; скользящее среднее 1 мин %11 · 10 мин %12 · 1 ч %13 мкР/ч")
            .arg(shownTime(readings.seconds(s.firstRow)), shownTime(readings.seconds(s.lastRow)))
            .arg(s.readings)
            .arg(number(s.min, 2), number(s.mean, 2), number(s.max, 2), doseText(s), uncoveredText(s))
            .arg(s.pulses ? number(*s.pulses, 0) : QStringLiteral("—"))
            .arg(s.meanUncertaintyPercent ? QStringLiteral(" (среднее ±%1 %)").arg(number(*s.meanUncertaintyPercent, 2))
                                          : QString())
            .arg(number(s.movingAverages[0], 2), number(s.movingAverages[1], 2), number(s.movingAverages[2], 2)));
}

void MonitorWindow::chooseExport() {
    const QString folder = monitorSettings().value(QStringLiteral("folder")).toString();
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт"), folder,
                                                QStringLiteral("CSV (*.csv);;PNG (*.png)"), &filter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += filter.startsWith(QStringLiteral("PNG")) ? QStringLiteral(".png") : QStringLiteral(".csv");
    exportView(path);
}

// Through QSaveFile, so a failed export leaves a file of the same name as it was.
bool MonitorWindow::exportView(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QSaveFile file(path);
    const auto failed = [&](const QString& why) {
        status_->setText(QStringLiteral("Не удалось сохранить ") + name + QStringLiteral(": ") + why);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    bool written = true;
    QString done;
    if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
        written = chartsArea_->grab().save(&file, "PNG");
        done = QStringLiteral("Графики сохранены в ") + name;
    } else {
        const auto [from, to] = dose_->visibleSeconds();
        const RowSpan span = rowsBetween(session_.readings(), from, to);
        QApplication::setOverrideCursor(Qt::WaitCursor);  // a year takes seconds
        const std::size_t rows = writeRecording(session_.readings(), span.from, span.to, [&](std::string_view line) {
            written = file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size()) && written;
        });
        QApplication::restoreOverrideCursor();
        done = QStringLiteral("В %1 сохранено показаний: %2").arg(name).arg(rows);
    }
    // Qt 6.4's commit() takes a write cut short by a full disk for success; flush() does not.
    if (!written || !file.flush()) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("запись не удалась");
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit()) return failed(file.errorString());
    status_->setText(done);
    return true;
}

}  // namespace kestrion
