#include "monitor_ui/view_export.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <string_view>

#include "monitor/analysis/dose_statistics.h"
#include "monitor/recording/recording.h"
#include "widgets/ui_language.h"

namespace kestrion {

QString chooseExportPath(QWidget* parent, const QString& folder) {
    QString filter;
    QString path = QFileDialog::getSaveFileName(parent, Texts::tr("Экспорт"), folder,
                                                QStringLiteral("CSV (*.csv);;PNG (*.png)"), &filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += filter.startsWith(QStringLiteral("PNG")) ? QStringLiteral(".png") : QStringLiteral(".csv");
    }
    return path;
}

ExportOutcome exportView(const QString& path, QWidget* charts, const RecordedColumns& readings, std::int64_t fromSeconds,
                         std::int64_t toSeconds) {
    const QString name = QFileInfo(path).fileName();
    QSaveFile file(path);
    const auto failed = [&](const QString& why) {
        return ExportOutcome{false, Texts::tr("Не удалось сохранить ") + name + QStringLiteral(": ") + why};
    };
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    bool written = true;
    QString done;
    if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0) {
        written = charts->grab().save(&file, "PNG");
        done = Texts::tr("Графики сохранены в ") + name;
    } else {
        const RowSpan span = rowsBetween(readings, fromSeconds, toSeconds);
        QApplication::setOverrideCursor(Qt::WaitCursor);  // a year takes seconds
        const std::size_t rows = writeRecording(readings, span.from, span.to, [&](std::string_view line) {
            written = file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size()) && written;
        });
        QApplication::restoreOverrideCursor();
        done = Texts::tr("В %1 сохранено показаний: %2").arg(name).arg(rows);
    }
    // Qt 6.4's commit() takes a write cut short by a full disk for success; flush() does not.
    if (!written || !file.flush()) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : Texts::tr("запись не удалась");
        file.cancelWriting();
        return failed(why);
    }
    if (!file.commit()) return failed(file.errorString());
    return {true, done};
}

}  // namespace kestrion
