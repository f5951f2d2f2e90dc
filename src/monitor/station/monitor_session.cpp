#include "monitor/station/monitor_session.h"

#include <algorithm>
#include <limits>

namespace kestrion {
namespace {

constexpr auto kEver = std::numeric_limits<std::int64_t>::max();

}  // namespace

void MonitorSession::resumeRun(std::chrono::system_clock::time_point at) {
    if (readings_.size() > 0) append(Reading{at, 0, {}});
}

void MonitorSession::clear() {
    readings_ = {};
    figures_ = SessionFigures();
    whole_.reset();
    take(derive(readings_, averagesShown_, doseSince_));
}

MonitorSession::Told MonitorSession::taken(const Reading& reading) {
    Told told{figures_.taken(reading), alarm_.rises(reading[Quantity::DoseRate])};
    append(reading);
    return told;
}

MonitorSession::Told MonitorSession::missed(std::chrono::system_clock::time_point at) {
    Told told{figures_.missed(), false};
    append(Reading{at, 0, {}});
    return told;
}

void MonitorSession::append(const Reading& reading) {
    readings_.append(reading);
    whole_.reset();
    take(derive(readings_, averagesShown_, doseSince_));
}

void MonitorSession::setAveragesShown(const AveragesShown& shown) {
    averagesShown_ = shown;
    take(derive(readings_, averagesShown_, doseSince_));
}

void MonitorSession::setDoseSince(std::int64_t seconds) {
    doseSince_ = seconds;
    sinceReset_ = statisticsBetween(readings_, doseSince_, kEver);
}

DoseStatistics MonitorSession::statistics(std::int64_t fromSeconds, std::int64_t toSeconds) const {
    const RowSpan span = rowsBetween(readings_, fromSeconds, toSeconds);
    if (whole_ && span.from == 0 && span.to == readings_.size()) return *whole_;
    return doseStatistics(readings_, span);
}

MonitorSession::Derived MonitorSession::derive(const RecordedColumns& readings, const AveragesShown& shown,
                                               std::int64_t doseSince) {
    Derived d;
    const RowSpan all{0, readings.size()};
    if (std::find(shown.begin(), shown.end(), true) != shown.end()) {
        const Gaps gaps(readings, all);
        for (std::size_t i = 0; i < d.averages.size(); ++i) {
            if (shown[i]) d.averages[i] = movingAverage(readings, all, kMovingAverageSeconds[i], gaps);
        }
    }
    d.sinceReset = statisticsBetween(readings, doseSince, kEver);
    return d;
}

void MonitorSession::take(Derived derived) {
    averages_ = std::move(derived.averages);
    sinceReset_ = derived.sinceReset;
}

std::function<void()> MonitorSession::opening(std::shared_ptr<RecordingFile> file) {
    loaded_ = std::make_shared<Loaded>();
    loaded_->averagesShown = averagesShown_;
    loaded_->doseSince = doseSince_;
    loadedShare_ = 0;
    cancelLoading_ = false;
    return [this, file, result = loaded_] {
        result->recording = readRecording(file->in, file->size, [this](double share) {
            loadedShare_ = share;
            return !cancelLoading_;
        });
        const auto& c = result->recording.readings;
        for (std::size_t row = 0; row < c.size(); ++row) {
            Reading dose{std::chrono::system_clock::time_point(std::chrono::seconds(c.seconds(row))), 0, {}};
            dose.values[static_cast<std::size_t>(Quantity::DoseRate)] = c.value(Quantity::DoseRate, row);
            result->figures.taken(dose);
        }
        result->whole = doseStatistics(c, {0, c.size()});
        result->derived = derive(c, result->averagesShown, result->doseSince);
    };
}

MonitorSession::Opened MonitorSession::finishOpening() {
    const auto loaded = std::move(loaded_);
    Opened opened{loaded->recording.cancelled, loaded->recording.duplicateColumn, loaded->recording.skipped,
                  loaded->recording.badCells};
    if (opened.cancelled || !opened.duplicateColumn.empty()) return opened;
    readings_ = std::move(loaded->recording.readings);
    figures_ = loaded->figures;
    whole_ = loaded->whole;
    // Chosen otherwise meanwhile: computed again.
    const bool asChosen = loaded->averagesShown == averagesShown_ && loaded->doseSince == doseSince_;
    take(asChosen ? std::move(loaded->derived) : derive(readings_, averagesShown_, doseSince_));
    return opened;
}

}  // namespace kestrion
