#include "exporters/maps/upload_pacing.h"
#include "exporters/maps/map_words.h"

#include <utility>

namespace kestrion {

bool UploadPacing::periodEnded() {
    if (stopped_) return false;
    // With 20 set, the next 20 calls return false and the one after them sends.
    if (pausedPeriods_ > 0) {
        --pausedPeriods_;
        return false;
    }
    return true;
}

OutputNews UploadPacing::record(const UploadVerdict& verdict) {
    using State = OutputNews::State;
    switch (verdict.kind) {
    case UploadVerdict::Sent:
        if (!std::exchange(sentBefore_, true) && failuresInARow_ == 0) return {.words = &kUploadsWork, .where = service_};
        if (failuresInARow_ == 0) return {};
        failuresInARow_ = 0;
        return {.words = &kUploadWorksAgain, .where = service_};
    case UploadVerdict::Refused:
        stopped_ = true;
        return {.state = State::Refused, .words = &kUploadRefused, .where = service_, .problem = verdict.problem};
    case UploadVerdict::Failed:
        break;
    }
    if (++failuresInARow_ < kFailuresBeforePause) {
        return {.state = State::Failing, .words = &kUploadFailed, .where = service_, .problem = verdict.problem};
    }
    failuresInARow_ = 0;
    pausedPeriods_ = kPausePeriods;
    return {.state = State::Paused,
            .words = &kUploadPaused,
            .where = service_,
            .problem = verdict.problem,
            .count = static_cast<std::size_t>(kFailuresBeforePause),
            .periods = kPausePeriods};
}

}  // namespace kestrion
