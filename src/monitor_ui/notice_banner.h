#pragma once
// The amber lines under the figures for what is wrong beyond chance or with the meter: a
// rise of the count rate, a problem of the meter, its clock off. Each line stays while its
// state lasts.
#include <QLabel>
#include <QString>
#include <array>

#include "monitor_ui/reading_worker.h"

namespace kestrion {

class NoticeBanner final : public QLabel {
    Q_OBJECT
public:
    explicit NoticeBanner(QWidget* parent = nullptr);
    void notice(ReadingWorker::Notice kind, bool on, const QString& text);

private:
    std::array<QString, 3> lines_;  // by Notice, empty while all is well
};

}  // namespace kestrion
