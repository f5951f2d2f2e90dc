#pragma once
// "Проба": a sample measured against the background from the window's own readings. The
// background is counted for its minutes, the user puts the sample by the meter and says so,
// the sample is counted, and the verdict is told in plain words with its figures. Each
// measurement is kept in samples.csv beside the recordings and listed here.
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "monitor/reading.h"
#include "monitor/station/sample_run.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace kestrion {

class SampleDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLongestInterval = 10;  // seconds between readings while it counts

    explicit SampleDialog(QWidget* parent = nullptr);

    // The window begins monitoring, with readings kLongestInterval or less apart; an empty
    // text when it does, else why not.
    std::function<QString()> readingsWanted;
    std::function<void()> readingsDone;  // the window may put its interval back
    std::function<QString()> folder;     // where samples.csv is kept

    void taken(const Reading& reading);
    void missed(const QString& cause);
    QString historyPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void begin();
    void placed();
    void stop();
    void finish(bool complete);
    void showRun();
    void showHistory();
    void saveHistoryAs();

    QLineEdit* name_;
    QSpinBox* backgroundMinutes_;
    QSpinBox* sampleMinutes_;
    QPushButton* begin_;
    QPushButton* next_;
    QPushButton* stop_;
    QLabel* step_;
    QProgressBar* progress_;
    QLabel* counted_;
    QLabel* verdict_;
    QLabel* figures_;
    QTreeWidget* history_;
    std::optional<SampleRun> run_;
};

}  // namespace kestrion
