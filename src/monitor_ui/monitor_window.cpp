#include "monitor_ui/monitor_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "monitor/recording.h"
#include "monitor_ui/reading_worker.h"
#include "serial/port_discovery.h"
#include "serial/port_names.h"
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

QSettings settings() { return QSettings(QStringLiteral("Kestrion"), QStringLiteral("kestrion-monitor")); }

}  // namespace

MonitorWindow::MonitorWindow(SerialChannel& probe) : worker_(new ReadingWorker) {
    qRegisterMetaType<kestrion::Reading>("kestrion::Reading");
    setWindowTitle(QStringLiteral("Kestrion — мониторинг"));
    beep = [] { QApplication::beep(); };

    auto* layout = new QVBoxLayout(this);
    makeControls(probe, layout);
    makeCharts(layout);
    layout->addWidget(status_);
    resize(1100, 720);
    startWorker();
    restoreChoices();
    showFigures();
}

// Two rows of controls, the figures and the alarm banner.
void MonitorWindow::makeControls(SerialChannel& probe, QVBoxLayout* layout) {
    ports_ = new QComboBox;
    ports_->setObjectName(QStringLiteral("ports"));
    for (const auto& port : discoverPorts(probe)) {
        ports_->addItem(QString::fromStdString(port.text));
        ports_->setItemData(ports_->count() - 1, portToolTip(port), Qt::ToolTipRole);
    }
    interval_ = new QSpinBox;
    interval_->setObjectName(QStringLiteral("interval"));
    interval_->setRange(1, 3600);
    interval_->setSuffix(QStringLiteral(" с"));
    startStop_ = new QPushButton(QStringLiteral("Старт"));
    startStop_->setObjectName(QStringLiteral("startStop"));
    csv_ = new QLineEdit;
    csv_->setObjectName(QStringLiteral("csvPath"));
    csv_->setPlaceholderText(QStringLiteral("без записи"));
    auto* chooseCsv = new QPushButton(QStringLiteral("…"));
    auto* open = new QPushButton(QStringLiteral("Открыть запись…"));
    auto* showAll = new QPushButton(QStringLiteral("Показать всё"));
    showAll->setObjectName(QStringLiteral("showAll"));
    alarmOn_ = new QCheckBox(QStringLiteral("Сигнал при фоне от, мкР/ч:"));
    alarmOn_->setObjectName(QStringLiteral("alarmOn"));
    threshold_ = new QSpinBox;
    threshold_->setObjectName(QStringLiteral("threshold"));
    threshold_->setRange(1, 1000000);

    chooseCsv->setMaximumWidth(chooseCsv->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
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
    auto* recording = new QHBoxLayout;
    recording->addWidget(new QLabel(QStringLiteral("Запись в CSV:")));
    recording->addWidget(csv_, 1);
    recording->addWidget(chooseCsv);
    recording->addWidget(open);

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
    for (auto* label : {current_, range_, counts_, banner_, status_}) label->setTextFormat(Qt::PlainText);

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

    connect(startStop_, &QPushButton::clicked, this, &MonitorWindow::startOrStop);
    connect(chooseCsv, &QPushButton::clicked, this, &MonitorWindow::chooseCsv);
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть запись"), QString(),
                                                          QStringLiteral("CSV (*.csv);;Все файлы (*)"));
        if (!path.isEmpty()) openRecording(path);
    });
    connect(showAll, &QPushButton::clicked, this, [this] {
        for (auto* chart : charts()) chart->showAll();
    });
    connect(alarmOn_, &QCheckBox::toggled, this, &MonitorWindow::thresholdChanged);
    connect(threshold_, &QSpinBox::valueChanged, this, &MonitorWindow::thresholdChanged);
}

void MonitorWindow::makeCharts(QVBoxLayout* layout) {
    dose_ = new TimeSeriesChart(QStringLiteral("Фон, мкР/ч"), {QStringLiteral("мкР/ч")}, this);
    temperature_ = new TimeSeriesChart(QStringLiteral("Температура, °C"), {QStringLiteral("°C")}, this);
    pressure_ = new TimeSeriesChart(QStringLiteral("Давление"), {QStringLiteral("давление")}, this);
    battery_ = new TimeSeriesChart(QStringLiteral("Батарея, мВ"), {QStringLiteral("мВ")}, this);
    auto* grid = new QGridLayout;
    grid->addWidget(dose_, 0, 0, 1, 3);
    grid->addWidget(temperature_, 1, 0);
    grid->addWidget(pressure_, 1, 1);
    grid->addWidget(battery_, 1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);
    layout->addLayout(grid, 1);
}

void MonitorWindow::startWorker() {
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &ReadingWorker::taken, this, &MonitorWindow::taken);
    connect(worker_, &ReadingWorker::missed, this, &MonitorWindow::missed);
    connect(worker_, &ReadingWorker::recordingFailed, this,
            [this](const QString& why) { status_->setText(QStringLiteral("Запись не удалась: ") + why); });
    thread_.start();
}

// What the user chose last time; the main window keeps nothing, this one does.
void MonitorWindow::restoreChoices() {
    auto saved = settings();
    const int port = ports_->findText(saved.value(QStringLiteral("port")).toString());
    if (port >= 0) ports_->setCurrentIndex(port);
    interval_->setValue(saved.value(QStringLiteral("interval"), 10).toInt());
    threshold_->setValue(saved.value(QStringLiteral("threshold"), 50).toInt());
    alarmOn_->setChecked(saved.value(QStringLiteral("alarmOn"), false).toBool());
    threshold_->setEnabled(alarmOn_->isChecked());
}

std::array<TimeSeriesChart*, 4> MonitorWindow::charts() const { return {dose_, temperature_, pressure_, battery_}; }

// Every chart gets its value of the reading; none is a break in every line, never a zero.
void MonitorWindow::plot(const QDateTime& at, const Reading* r) {
    const Q shown[] = {Q::DoseRate, Q::TemperatureCurrent, Q::PressureCurrent, Q::BatteryVoltage};
    const auto all = charts();
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->append(at, {r ? (*r)[shown[i]] : std::nullopt});
}

MonitorWindow::~MonitorWindow() {
    saveSettings();
    QMetaObject::invokeMethod(worker_, &ReadingWorker::stop, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void MonitorWindow::saveSettings() const {
    auto saved = settings();
    saved.setValue(QStringLiteral("port"), ports_->currentText());
    saved.setValue(QStringLiteral("interval"), interval_->value());
    saved.setValue(QStringLiteral("threshold"), threshold_->value());
    saved.setValue(QStringLiteral("alarmOn"), alarmOn_->isChecked());
    if (!csv_->text().isEmpty()) saved.setValue(QStringLiteral("folder"), QFileInfo(csv_->text()).absolutePath());
}

void MonitorWindow::chooseCsv() {
    const QString folder = settings().value(QStringLiteral("folder")).toString();
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Записывать в"), folder,
                                                      QStringLiteral("CSV (*.csv)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);  // rows are appended
    if (!path.isEmpty()) csv_->setText(path);
}

void MonitorWindow::startOrStop() {
    if (running_) {
        QMetaObject::invokeMethod(worker_, &ReadingWorker::stop, Qt::QueuedConnection);
        running_ = false;
        startStop_->setText(QStringLiteral("Старт"));
        status_->setText(QStringLiteral("Остановлено."));
        showFigures();
        return;
    }
    PortSelection selection;
    selection.select(ports_->currentText().toStdString());
    const QString device = QString::fromStdString(serialDeviceName(selection.portNumber()));
    if (device.isEmpty()) {
        status_->setText(QStringLiteral("Выберите порт."));
        return;
    }
    saveSettings();
    for (auto* chart : charts()) chart->clear();
    figures_ = SessionFigures();
    running_ = true;
    runningFor_.start();
    startStop_->setText(QStringLiteral("Стоп"));
    status_->setText(QStringLiteral("Опрос ") + device);
    QMetaObject::invokeMethod(worker_, "start", Qt::QueuedConnection, Q_ARG(QString, device),
                              Q_ARG(int, interval_->value()), Q_ARG(QString, csv_->text()));
}

void MonitorWindow::taken(const Reading& r) {
    if (!running_) return;  // a reading under way when the user stopped
    if (figures_.taken(r) == SessionFigures::Change::OutageEnded) {
        status_->setText(QStringLiteral("Связь с прибором восстановлена после %1 пропущенных.").arg(figures_.missedInOutage()));
    }
    const QDateTime at = localTime(r);
    plot(at, &r);
    if (alarm_.rises(r[Q::DoseRate])) {
        banner_->setText(QStringLiteral("Фон достиг порога в %1: %2 мкР/ч")
                             .arg(at.toString(QStringLiteral("HH:mm:ss")), number(r[Q::DoseRate], 0)));
        banner_->show();
        if (beep) beep();
    }
    showFigures();
}

void MonitorWindow::missed(const QString& cause) {
    if (!running_) return;
    plot(QDateTime::currentDateTime(), nullptr);
    if (figures_.missed() == SessionFigures::Change::OutageBegan) {
        status_->setText(QStringLiteral("Нет показаний: ") + cause + QStringLiteral(". Опрос продолжается."));
    }
    showFigures();
}

void MonitorWindow::showFigures() {
    const auto last = figures_.lastDoseRate();
    current_->setText(QStringLiteral("%1 мкР/ч = %2 мкЗв/ч").arg(number(last), number(last ? std::optional(*last / 100) : std::nullopt, 3)));
    current_->setToolTip(QStringLiteral("100 мкР/ч = 1 мкЗв/ч"));
    QPalette palette = current_->palette();
    palette.setColor(QPalette::WindowText, alarm_.above() ? Qt::red : QApplication::palette().color(QPalette::WindowText));
    current_->setPalette(palette);
    range_->setText(QStringLiteral("мин %1 · среднее %2 · макс %3 мкР/ч  (100 мкР/ч = 1 мкЗв/ч)")
                        .arg(number(figures_.minDoseRate()), number(figures_.meanDoseRate()), number(figures_.maxDoseRate())));
    const qint64 seconds = running_ ? runningFor_.elapsed() / 1000 : 0;
    counts_->setText(QStringLiteral("показаний %1, пропущено %2, идёт %3")
                         .arg(figures_.takenCount())
                         .arg(figures_.missedCount())
                         .arg(QTime(0, 0).addSecs(static_cast<int>(seconds)).toString(QStringLiteral("HH:mm:ss"))));
}

void MonitorWindow::thresholdChanged() {
    threshold_->setEnabled(alarmOn_->isChecked());
    const std::optional<double> threshold =
        alarmOn_->isChecked() ? std::optional<double>(threshold_->value()) : std::nullopt;
    alarm_.setThreshold(threshold);
    dose_->setThreshold(threshold);
    if (!threshold) banner_->hide();
    showFigures();
}

void MonitorWindow::openRecording(const QString& path) {
    if (running_) startOrStop();
    std::ifstream file(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    if (!file) {
        status_->setText(QStringLiteral("Не удалось открыть ") + path + QStringLiteral(": ") +
                         QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const Recording recording = readRecording(file);
    for (auto* chart : charts()) chart->clear();
    figures_ = SessionFigures();
    for (std::size_t i = 0; i < recording.readings.size(); ++i) {
        const Reading reading = recording.readings.at(i);
        figures_.taken(reading);
        plot(localTime(reading), &reading);
    }
    status_->setText(QStringLiteral("%1: %2 показаний, пропущено строк: %3")
                         .arg(QFileInfo(path).fileName())
                         .arg(recording.readings.size())
                         .arg(recording.skipped));
    showFigures();
}

}  // namespace kestrion
