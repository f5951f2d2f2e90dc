#include "monitor_ui/recording_opener.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <filesystem>
#include <memory>

#include "monitor/recording/recording_file.h"
#include "widgets/failure_text.h"
#include "widgets/ui_language.h"

namespace kestrion {

RecordingOpener::RecordingOpener(MonitorSession& session, QWidget* parent)
    : QWidget(parent), session_(session), progress_(new QProgressBar), cancel_(new QPushButton(Texts::tr("Отмена"))) {
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(240);
    cancel_->setObjectName(QStringLiteral("cancelOpening"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(progress_);
    row->addWidget(cancel_);
    hide();
    connect(cancel_, &QPushButton::clicked, this, &RecordingOpener::cancel);
    connect(&poll_, &QTimer::timeout, this, [this] { progress_->setValue(static_cast<int>(session_.openedShare() * 1000)); });
}

bool RecordingOpener::open(const QString& path) {
    if (thread_) return false;  // one at a time
    auto file = std::make_shared<RecordingFile>(openRecordingFile(std::filesystem::path(path.toStdU16String())));
    const QString cannot = Texts::tr("Не удалось открыть ") + path + QStringLiteral(": ");
    switch (file->fault) {
    case RecordingFile::Fault::None: break;
    case RecordingFile::Fault::CannotOpen:
        emit told(cannot + fileErrorText(file->error));
        return false;
    case RecordingFile::Fault::NotAFile:
        emit told(cannot + Texts::tr("это не файл записи, а папка или устройство"));
        return false;
    case RecordingFile::Fault::TooLarge:
        emit told(cannot + Texts::tr("файл больше %1 ГиБ, такой записи не бывает").arg(kLargestRecording >> 30));
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    thread_ = QThread::create(session_.opening(std::move(file)));
    thread_->setParent(this);  // so that one abandoned with the window goes with it
    connect(thread_, &QThread::finished, this, [this, name] { ended(name); });
    emit told(Texts::tr("Открывается ") + name + QStringLiteral("…"));
    progress_->setValue(0);
    show();
    poll_.start(50);
    thread_->start();
    return true;
}

// Blocks the caller until the thread is done. It does not call ended(): that still waits in the
// event queue, so busy() stays true until the event is handled, and a widget destroyed first never
// gets it.
void RecordingOpener::abandon() {
    if (!thread_) return;
    cancel();
    thread_->wait();
}

void RecordingOpener::ended(const QString& name) {
    poll_.stop();
    hide();
    thread_->deleteLater();
    thread_ = nullptr;
    const auto opened = session_.finishOpening();
    if (opened.cancelled) {
        emit told(Texts::tr("Открытие ") + name + Texts::tr(" отменено."));
    } else if (!opened.duplicateColumn.empty()) {
        emit told(Texts::tr("Не удалось открыть %1: столбец «%2» назван в заголовке дважды.")
                      .arg(name, QString::fromStdString(opened.duplicateColumn)));
    } else if (session_.readings().empty() && opened.skipped == 0) {  // empty, or a header alone
        emit told(Texts::tr("%1: показаний ещё нет").arg(name));
    } else {
        emit told(Texts::tr("%1: %2 показаний, пропущено строк: %3").arg(name).arg(session_.readings().size()).arg(opened.skipped) +
                  (opened.badCells ? Texts::tr(", нечитаемых значений: %1").arg(opened.badCells) : QString()));
    }
    emit finished(!opened.cancelled && opened.duplicateColumn.empty());
}

}  // namespace kestrion
