#include "monitor/output_states.h"

#include <algorithm>
#include <chrono>

namespace kestrion {

void OutputStates::started(const std::string& name) {
    std::lock_guard lock(mutex_);
    rows_.push_back({name, OutputNews::State::Working, {}, {}});
}

void OutputStates::told(const std::string& name, const OutputNews& news, std::int64_t nowSeconds) {
    std::lock_guard lock(mutex_);
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const OutputStateRow& r) { return r.name == name; });
    if (row == rows_.end()) row = rows_.insert(rows_.end(), {name, OutputNews::State::Working, {}, {}});
    row->state = news.state;
    if (std::string line = describeNews(news); !line.empty()) row->line = std::move(line);
    if (news.state == OutputNews::State::Working) row->lastSuccess = nowSeconds;
}

std::vector<OutputStateRow> OutputStates::rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

Tell gatheringTell(std::shared_ptr<OutputStates> states, const std::string& name, Tell also) {
    states->started(name);
    return [states = std::move(states), name, also = std::move(also)](const OutputNews& news) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
        states->told(name, news, now.count());
        // Passed on after told() has released the mutex, so a slow `also` does not hold up readers
        // of the rows.
        also(news);
    };
}

}  // namespace kestrion
