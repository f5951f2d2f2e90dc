#include "monitor_ui/monitor_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>

#include <utility>

#include "monitor_ui/about_box.h"
#include "monitor_ui/alarm_banner.h"
#include "monitor_ui/dose_tools.h"
#include "monitor_ui/figures_strip.h"
#include "monitor_ui/monitor_charts.h"
#include "monitor_ui/monitor_controls.h"
#include "monitor_ui/monitor_settings.h"
#include "monitor_ui/monitor_tray.h"
#include "monitor_ui/notice_banner.h"
#include "monitor_ui/port_watch.h"
#include "monitor_ui/recording_opener.h"
#include "monitor_ui/sample_dialog.h"
#include "monitor_ui/span_statistics.h"
#include "monitor_ui/station_panel.h"
#include "monitor_ui/view_export.h"
#include "monitor_ui/wrapping_label.h"
#include "widgets/fit_scroll_area.h"
#include "widgets/ui_language.h"

namespace kestrion {
namespace {

// Room for the title bar and the borders, which the window's own size leaves out.
constexpr QSize kFrameAllowance{16, 48};

}  // namespace

MonitorWindow::MonitorWindow(SerialChannel& probe) : probe_(probe) {
    setWindowTitle(Texts::tr("Kestrion — мониторинг"));
    beep = [] { QApplication::beep(); };

    auto* content = new QWidget;
    auto* layout = new FitColumn(content);
    charts_ = new MonitorCharts(session_);
    makeControls(layout);
    listPorts();
    // The port being read does not open for the probe, and the probe would take it from the
    // reading for a moment: while monitoring, the list is brought up to date at the stop.
    connect(new PortWatch(this), &PortWatch::changed, this, [this] {
        portsStale_ = running_;
        if (!running_) listPorts();
    });
    connect(ports_, &PortChoice::opening, this, [this] {
        if (!running_) listPorts();
    });
    doseTools_ = new DoseTools(session_, charts_->dose());
    layout->addWidget(doseTools_);
    layout->addWidget(charts_, 1);
    layout->addWidget(new SpanStatistics(session_, charts_->dose()));
    opener_ = new RecordingOpener(session_);
    connect(opener_, &RecordingOpener::told, status_, &QLabel::setText);
    connect(opener_, &RecordingOpener::finished, this, &MonitorWindow::recordingRead);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(opener_);
    layout->addLayout(bottom);
    auto* fit = fitScrollArea(content);
    fit->setWidgetResizable(true);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(fit);
    QSize size(1100, 720);
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size() - kFrameAllowance);
    resize(size);
    tray_ = new MonitorTray(this);
    connect(tray_, &MonitorTray::quitChosen, this, [this] {
        quitting_ = true;
        close();
    });
    startWorker();
    restoreChoices();
    showFigures();
}

// Reading the file and drawing it count as one job: the charts may still be taking their turns
// after the opener has finished.
bool MonitorWindow::opening() const { return opener_->busy() || charts_->drawing(); }

// While it monitors and a tray is there, closing only hides the window; "Выход" ends it all.
void MonitorWindow::closeEvent(QCloseEvent* event) {
    if (running_ && !quitting_ && trayAvailable()) {
        hide();
        tray_->tell(Texts::tr("Мониторинг продолжается. «Выход» в меню значка завершает программу."));
        event->ignore();
        return;
    }
    if (running_) startOrStop();
    tray_->hide();
    event->accept();
    QCoreApplication::quit();  // also when dialogs are left: the tray kept the program past its window
}

void MonitorWindow::listPorts() {
    if (ports_->relist() == 0) status_->setText(PortChoice::noPortHint());
    else if (status_->text() == PortChoice::noPortHint()) status_->clear();
}

// The port chosen last, also when it did not open yet (a meter plugged in after login): its
// readings come once it answers, and no other port is read instead.
void MonitorWindow::startAtLogin() {
    const QString port = MonitorSettings::load().port;
    if (port.isEmpty()) {
        status_->setText(Texts::tr("Выберите порт."));
    } else {
        ports_->choose(port);
        if (!running_) startOrStop();
    }
    if (!running_ || !trayAvailable()) showMinimized();  // nothing to monitor: the window says why
}

// The controls, the figures and the banners, wired.
void MonitorWindow::makeControls(QVBoxLayout* layout) {
    controls_ = new MonitorControls(probe_);
    ports_ = controls_->ports;
    recording_ = controls_->recording;
    figures_ = new FiguresStrip;
    banner_ = new AlarmBanner;
    status_ = new WrappingLabel(QStringLiteral("status"));
    layout->addWidget(controls_);
    layout->addWidget(figures_);
    layout->addWidget(banner_);
    layout->addWidget(notices_ = new NoticeBanner);
    station_ = new StationPanel;
    layout->addWidget(station_);
    connect(controls_->publishing, &QPushButton::clicked, this, [this] {
        if (const QString told = station_->choose(); !told.isEmpty()) status_->setText(told);
    });
    connect(controls_->startStop, &QPushButton::clicked, this, &MonitorWindow::startOrStop);
    connect(controls_->open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Texts::tr("Открыть запись"), MonitorSettings::load().folder,
                                                          Texts::tr("CSV (*.csv);;Все файлы (*)"));
        if (path.isEmpty()) return;
        if (running_) return askHowToOpen(path);
        openRecording(path);
    });
    connect(controls_->exportView, &QPushButton::clicked, this, [this] {
        if (const QString path = chooseExportPath(this, MonitorSettings::load().folder); !path.isEmpty()) exportView(path);
    });
    connect(controls_->about, &QPushButton::clicked, this, [this] { showAbout(this); });
    connect(controls_->sample, &QPushButton::clicked, this, &MonitorWindow::showSampleDialog);
    connect(controls_->showAll, &QPushButton::clicked, charts_, &MonitorCharts::showAll);
    connect(controls_->clear, &QPushButton::clicked, this, [this] {
        session_.clear();
        status_->setText(Texts::tr("Показания убраны с графиков; доза считается заново."));
        banner_->hide();
        showFigures();
        showReadings();
        charts_->showAll();
    });
    connect(controls_->alarmOn, &QCheckBox::toggled, this, &MonitorWindow::thresholdChanged);
    connect(controls_->threshold, &QSpinBox::valueChanged, this, &MonitorWindow::thresholdChanged);
    connect(controls_->atLogin, &AtLoginBox::refused, status_, &QLabel::setText);
}

void MonitorWindow::startWorker() {
    const ReadingWorker* worker = readings_.worker();
    connect(worker, &ReadingWorker::taken, this, &MonitorWindow::taken);
    connect(worker, &ReadingWorker::missed, this, &MonitorWindow::missed);
    connect(worker, &ReadingWorker::noticed, this, [this](ReadingWorker::Notice kind, bool on, const QString& text) {
        status_->setText(text);
        tray_->tell(text, on ? QSystemTrayIcon::Warning : QSystemTrayIcon::Information);
        notices_->notice(kind, on, text);
    });
    connect(worker, &ReadingWorker::recordingFailed, this,
            [this](const QString& why) { status_->setText(Texts::tr("Запись не удалась: ") + why); });
    connect(worker, &ReadingWorker::recordingTaken, this, &MonitorWindow::offerOthersRecording);
    connect(worker, &ReadingWorker::riseJudged, charts_, &MonitorCharts::riseJudged);
    station_->follow(worker);
}

void MonitorWindow::restoreChoices() {
    const MonitorSettings saved = MonitorSettings::load();
    controls_->restore(saved);
    doseTools_->restore(saved);
}

// Starts from what is stored, so that fields neither keepIn() touches are written back unchanged.
void MonitorWindow::saveSettings() const {
    MonitorSettings saved = MonitorSettings::load();
    controls_->keepIn(saved);
    doseTools_->keepIn(saved);
    saved.save();
}

// Both steps need the window whole. The child widgets are deleted after the window's own members,
// so the opener has to let go of session_ before it is destroyed.
MonitorWindow::~MonitorWindow() {
    opener_->abandon();
    saveSettings();
}

void MonitorWindow::startOrStop() {
    if (running_) {
        readings_.stop();
        running_ = false;
        tray_->hide();
        controls_->startStop->setText(Texts::tr("Старт"));
        status_->setText(Texts::tr("Остановлено."));
        station_->stopped();
        showFigures();
        if (std::exchange(portsStale_, false)) listPorts();
        return;
    }
    const QString device = ports_->device();
    if (device.isEmpty()) {
        status_->setText(ports_->count() == 0 ? PortChoice::noPortHint() : Texts::tr("Выберите порт."));
        return;
    }
    if (recording_->lacksPath()) {
        recording_->choose();
        if (recording_->lacksPath()) {
            status_->setText(Texts::tr("Не выбрано, куда записывать: выберите папку или файл, или «без записи»."));
            return;
        }
    }
    const QString port = ports_->currentText();
    const QString file = recording_->fileToday(port);
    // A recording opened is not this run's: its readings stay out of the live figures and the
    // dose, unless it is the file this run records to.
    const QString opened = std::exchange(shownRecording_, QString());
    if (!opened.isEmpty() && QFileInfo(opened) != QFileInfo(file)) {
        session_.clear();
        banner_->hide();
    }
    // The first start of the day on a port already recorded: that day's earlier readings first.
    if (!std::exchange(earlierReadingsTried_, true) && session_.readings().size() == 0 && !opener_->busy() &&
        recording_->recording(port).kind == CsvRecording::Kind::Daily && QFileInfo(file).isFile()) {
        startWhenOpened_ = true;
        openRecording(file);
        return;
    }
    if (opener_->busy()) opener_->cancel();
    saveSettings();
    session_.resumeRun(std::chrono::system_clock::now());  // a stop and a start lose nothing
    doseTools_->showAccumulated();
    charts_->showAll();
    running_ = true;
    if (trayAvailable()) tray_->show();
    runningFor_.start();
    controls_->startStop->setText(Texts::tr("Стоп"));
    status_->setText(Texts::tr("Опрос ") + device +
                     (file.isEmpty() ? Texts::tr(", без записи") : Texts::tr(", запись в ") + QDir::toNativeSeparators(file)));
    controls_->startStop->setEnabled(false);  // reading the keyring runs events: no second start meanwhile
    const OptionValues station = station_->starting();
    controls_->startStop->setEnabled(true);
    readings_.start(device, controls_->interval->value(), recording_->recording(port), station);
}

void MonitorWindow::taken(const Reading& r) {
    if (!running_) return;  // a reading under way when the user stopped
    if (sample_) sample_->taken(r);
    const auto told = session_.taken(r);
    if (told.change == SessionFigures::Change::OutageEnded) {
        status_->setText(
            Texts::tr("Связь с прибором восстановлена после %1 пропущенных.").arg(session_.figures().missedInOutage()));
        tray_->tell(status_->text());
    }
    showReadings();
    if (told.alarmRose) {
        banner_->rose(r);
        tray_->tell(banner_->text(), QSystemTrayIcon::Warning);
        if (beep) beep();
    }
    showFigures();
}

void MonitorWindow::missed(const QString& cause) {
    if (!running_) return;
    if (sample_) sample_->missed(cause);
    if (session_.missed(std::chrono::system_clock::now()).change == SessionFigures::Change::OutageBegan) {
        // A cause that ends a sentence of its own ("подключён ли прибор?") takes no full stop.
        const bool ended = cause.endsWith(QLatin1Char('.')) || cause.endsWith(QLatin1Char('?')) || cause.endsWith(QLatin1Char('!'));
        status_->setText(Texts::tr("Нет показаний: ") + cause + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) +
                         Texts::tr("Опрос продолжается."));
        tray_->tell(status_->text(), QSystemTrayIcon::Warning);
    }
    showReadings();
    showFigures();
}

// Adds the new readings to the view that is there, unlike showAll(), which would undo the user's
// zoom at each reading.
void MonitorWindow::showReadings() {
    doseTools_->showAccumulated();
    charts_->refresh();
}

void MonitorWindow::showFigures() {
    // The timer counts milliseconds, so 65400 gives 65 seconds. While stopped it is not consulted,
    // and the strip shows zero.
    figures_->showFigures(session_.figures(), session_.alarm().above(), running_ ? runningFor_.elapsed() / 1000 : 0);
}

void MonitorWindow::showSampleDialog() {
    if (!sample_) {
        sample_ = new SampleDialog(this);
        sample_->folder = [] { return MonitorSettings::load().recordFolder; };  // beside the daily recordings
        sample_->readingsWanted = [this] { return readingsForSample(); };
        sample_->readingsDone = [this] { sampleDone(); };
    }
    sample_->show();
    sample_->raise();
    sample_->activateWindow();
}

// A sample counts on readings at most 10 s apart: a longer interval is shortened while it
// counts, with the user's word when that restarts a station under way.
QString MonitorWindow::readingsForSample() {
    const int interval = controls_->interval->value();
    const int wanted = std::min(interval, SampleDialog::kLongestInterval);
    if (running_ && interval == wanted) return {};
    if (running_) {
        const auto answer = QMessageBox::question(
            sample_, Texts::tr("Проба"),
            Texts::tr("Для пробы нужны показания не реже раза в %1 с. Перезапустить опрос с интервалом %1 с? "
                      "После пробы интервал вернётся.").arg(wanted));
        if (answer != QMessageBox::Yes) return Texts::tr("интервал опроса больше %1 с.").arg(wanted);
    }
    beforeSample_ = BeforeSample{running_, interval};
    if (running_) startOrStop();
    controls_->interval->setValue(wanted);
    startOrStop();
    if (running_ || startWhenOpened_) return {};
    controls_->interval->setValue(interval);
    beforeSample_.reset();
    return status_->text();
}

void MonitorWindow::sampleDone() {
    const auto before = std::exchange(beforeSample_, std::nullopt);
    if (!before) return;
    if (running_) startOrStop();
    controls_->interval->setValue(before->interval);
    if (before->running) startOrStop();
}

// Keeps the session's alarm and the line on the dose chart at the same value. Switching the alarm
// off removes the line and hides the banner, which a mere change of value leaves to the session's
// next judgement.
void MonitorWindow::thresholdChanged() {
    const std::optional<double> threshold = controls_->alarmThreshold();
    session_.setThreshold(threshold);
    charts_->dose()->setLevel(TimeSeriesChart::Level::Threshold, threshold);
    if (!threshold) banner_->hide();
    showFigures();
}

// While monitoring, a recording opens in a new window, or after a stop the user asked for.
void MonitorWindow::askHowToOpen(const QString& path) {
    auto* question = new QMessageBox(QMessageBox::Question, Texts::tr("Открыть запись"),
                                     Texts::tr("Идёт мониторинг. Открыть запись в новом окне или остановить мониторинг "
                                               "и открыть её здесь?"),
                                     QMessageBox::Cancel, this);
    question->setObjectName(QStringLiteral("openWhileMonitoring"));
    auto* newWindow = question->addButton(Texts::tr("В новом окне"), QMessageBox::AcceptRole);
    auto* here = question->addButton(Texts::tr("Остановить и открыть здесь"), QMessageBox::DestructiveRole);
    question->setDefaultButton(newWindow);
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::buttonClicked, this, [this, path, newWindow, here](QAbstractButton* clicked) {
        if (clicked == newWindow) {
            auto* other = new MonitorWindow(probe_);
            other->setAttribute(Qt::WA_DeleteOnClose);
            other->show();
            other->openRecording(path);
        } else if (clicked == here) {
            openRecording(path);
        }
    });
    question->open();
}

// Two windows on one meter would show the same readings; the other one's file has them all.
void MonitorWindow::offerOthersRecording(const QString& path) {
    auto* question = new QMessageBox(QMessageBox::Question, Texts::tr("Запись занята"),
                                     Texts::tr("Этот файл уже записывает другой Kestrion, и здесь ничего не "
                                               "записывается. Остановить мониторинг и показать его запись?"),
                                     QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(QStringLiteral("recordingTaken"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [this, path](int answer) {
        if (answer == QMessageBox::Yes) openRecording(path);
    });
    question->open();
}

void MonitorWindow::openRecording(const QString& path) {
    if (running_) startOrStop();
    shownRecording_ = path;
    if (opener_->busy()) return;  // one at a time
    if (!opener_->open(path)) startWhenOpened_ = false;
}

void MonitorWindow::recordingRead(bool read) {
    if (read) {
        doseTools_->showAccumulated();
        charts_->showAllInTurns();
        showFigures();
    }
    // Today's earlier readings were opened for a start: it follows once they are shown.
    if (std::exchange(startWhenOpened_, false)) startOrStop();
}

bool MonitorWindow::exportView(const QString& path) {
    // The span visible on the dose chart decides what is exported for all the charts.
    const auto [from, to] = charts_->dose()->visibleSeconds();
    // Qualified because this method hides the free function of the same name.
    const ExportOutcome outcome = kestrion::exportView(path, charts_, session_.readings(), from, to);
    status_->setText(outcome.told);
    return outcome.written;
}

}  // namespace kestrion
