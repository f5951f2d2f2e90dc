#pragma once
// "Экспорт…": the span the charts show, as CSV rows (as the monitor writes them) or, for a
// name ending in .png, as a picture of the charts.
#include <QString>
#include <QWidget>
#include <cstdint>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {

// Asks where to, starting in `folder`; a name without its suffix gets the chosen type's.
// Empty when the user cancels.
QString chooseExportPath(QWidget* parent, const QString& folder);

struct ExportOutcome {
    bool written = false;
    QString told;  // for the status line: what was saved, or why not
};

// Through QSaveFile, so a failed export leaves a file of the same name as it was.
ExportOutcome exportView(const QString& path, QWidget* charts, const RecordedColumns& readings, std::int64_t fromSeconds,
                         std::int64_t toSeconds);

}  // namespace kestrion
