#include "monitor_ui/recording_choice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <chrono>

#include "monitor/reading.h"
#include "monitor/recording/daily_record_file.h"
#include "widgets/ui_language.h"

namespace kestrion {

RecordingChoice::RecordingChoice(QWidget* parent)
    : QWidget(parent), mode_(new QComboBox), path_(new QLineEdit), choose_(new QPushButton(QStringLiteral("…"))) {
    mode_->setObjectName(QStringLiteral("recordMode"));
    mode_->addItems({Texts::tr("по дням в папку"), Texts::tr("в один файл"), Texts::tr("без записи")});
    path_->setObjectName(QStringLiteral("csvPath"));
    choose_->setMaximumWidth(choose_->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Texts::tr("Запись в CSV:")));
    row->addWidget(mode_);
    row->addWidget(path_, 1);
    row->addWidget(choose_);
    connect(choose_, &QPushButton::clicked, this, &RecordingChoice::choose);
    connect(mode_, &QComboBox::currentIndexChanged, this, &RecordingChoice::showMode);
}

// shownMode_ is reset before showMode() runs; otherwise the text still in the field would be
// stored over a path just loaded.
void RecordingChoice::restore(const MonitorSettings& saved) {
    paths_ = {saved.recordFolder, saved.recordFile};
    shownMode_ = kNoRecording;  // nothing shown yet to keep
    // The combo box tells nothing when the index stays the same, so showMode() is called directly,
    // and the signal is held back to keep it from running twice.
    const QSignalBlocker quiet(mode_);
    mode_->setCurrentIndex(saved.recordMode);
    showMode(saved.recordMode);
}

void RecordingChoice::keepIn(MonitorSettings& saved) const {
    // A copy, since the method is const: the text typed since the last switch goes into the copy
    // and paths_ stays as it is.
    auto paths = paths_;
    if (shownMode_ != kNoRecording) paths[shownMode_] = path_->text();
    saved.recordMode = shownMode_;
    saved.recordFolder = paths[kDaily];
    saved.recordFile = paths[kOneFile];
    // With no recording the field is empty, so the folder saved earlier stays. For daily files the
    // path is itself the folder; for one file it is the folder around it.
    if (const QString path = path_->text(); !path.isEmpty()) {
        saved.folder = shownMode_ == kDaily ? path : QFileInfo(path).absolutePath();
    }
}

void RecordingChoice::showMode(int mode) {
    if (shownMode_ != kNoRecording) paths_[shownMode_] = path_->text();
    shownMode_ = mode;
    path_->setText(mode == kNoRecording ? QString() : paths_[mode]);
    path_->setPlaceholderText(mode == kDaily ? Texts::tr("папка") : mode == kOneFile ? Texts::tr("файл") : QString());
    path_->setEnabled(mode != kNoRecording);
    choose_->setEnabled(mode != kNoRecording);
}

CsvRecording RecordingChoice::recording(const QString& portLabel) const {
    const QString path = path_->text().trimmed();
    if (path.isEmpty() || shownMode_ == kNoRecording) return {};
    return {shownMode_ == kDaily ? CsvRecording::Kind::Daily : CsvRecording::Kind::File, path, portLabel};
}

QString RecordingChoice::fileToday(const QString& portLabel) const {
    const CsvRecording csv = recording(portLabel);
    // For one file this is its path; with no recording it is empty.
    if (csv.kind != CsvRecording::Kind::Daily) return csv.path;
    const auto now = std::chrono::system_clock::now();
    // The day is the computer's local one, and the name comes from the same function the worker
    // uses to find earlier daily files.
    const std::string day = localDay(Reading{now, localUtcOffsetMinutes(now), {}});
    return QDir(csv.path).filePath(QString::fromStdString(dailyRecordingName(day, csv.portLabel.toStdString())));
}

bool RecordingChoice::lacksPath() const { return shownMode_ != kNoRecording && path_->text().trimmed().isEmpty(); }

void RecordingChoice::choose() {
    const QString path =
        shownMode_ == kDaily
            ? QFileDialog::getExistingDirectory(this, Texts::tr("Папка для записей по дням"), path_->text())
            : QFileDialog::getSaveFileName(this, Texts::tr("Записывать в"), path_->text(), QStringLiteral("CSV (*.csv)"),
                                           nullptr, QFileDialog::DontConfirmOverwrite);  // rows are appended
    if (!path.isEmpty()) path_->setText(QDir::toNativeSeparators(path));
}

}  // namespace kestrion
