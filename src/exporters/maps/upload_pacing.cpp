/*
 * Decides at each period's end whether a map is tried, and turns each verdict into the news to
 * tell. MapUploadOutput asks periodEnded first and calls record only after a sending that was not
 * abandoned.
 */
#include "exporters/maps/upload_pacing.h"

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
        // The exchange comes first so that sentBefore_ is set in any case; a first success after a
        // failure is told as working again.
        if (!std::exchange(sentBefore_, true) && failuresInARow_ == 0) {
            return {State::Working, "uploads to " + service_ + " work: the first period was taken"};
        }
        if (failuresInARow_ == 0) return {};
        failuresInARow_ = 0;
        return {State::Working, "upload to " + service_ + " works again"};
    case UploadVerdict::Refused:
        stopped_ = true;
        return {State::Refused, service_ + " refused the upload: " + verdict.why + "; no more uploads to " + service_ +
                                    " in this run, the monitor goes on"};
    case UploadVerdict::Failed:
        break;
    }
    const std::string told = "upload to " + service_ + " failed: " + verdict.why;
    if (++failuresInARow_ < kFailuresBeforePause) return {State::Failing, told + "; tried again at the next period"};
    // The count starts anew, so another pause takes three more failures.
    failuresInARow_ = 0;
    pausedPeriods_ = kPausePeriods;
    return {State::Paused, told + "; " + std::to_string(kFailuresBeforePause) + " failures in a row, so " + service_ +
                               " is paused for " + std::to_string(kPausePeriods) + " periods"};
}

}  // namespace kestrion
