#pragma once
// "Запись в CSV:" where a start's rows go: a file a day in a folder, one file, or nowhere.
// Each way keeps its own path, so that switching back finds the folder or the file as it was.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "monitor_ui/monitor_settings.h"
#include "monitor_ui/reading_worker.h"

namespace kestrion {

class RecordingChoice final : public QWidget {
    Q_OBJECT
public:
    explicit RecordingChoice(QWidget* parent = nullptr);

    void restore(const MonitorSettings& saved);
    void keepIn(MonitorSettings& saved) const;  // the way, both paths and where dialogs start

    // Where the rows of a start on the port `portLabel` go; a way without a path records nothing.
    CsvRecording recording(const QString& portLabel) const;
    // The file today's rows go to, for the status line and for the readings already there.
    QString fileToday(const QString& portLabel) const;
    // A way that records, with no folder or file yet: a start would record nothing.
    bool lacksPath() const;
    // Asks for the folder or the file of the way shown.
    void choose();

private:
    void showMode(int mode);

    QComboBox* mode_;
    QLineEdit* path_;
    QPushButton* choose_;
    std::array<QString, 2> paths_;  // the folder of the daily files, and the one file
    int shownMode_ = kNoRecording;  // whose path path_ shows
};

}  // namespace kestrion
