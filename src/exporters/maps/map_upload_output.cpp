#include "exporters/maps/map_upload_output.h"
#include "exporters/maps/map_words.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrion {

MapUploadOutput::MapUploadOutput(MapAccount account, int periodSeconds, int intervalSeconds, Tell tell)
    : account_(std::move(account)),
      periodSlots_(std::max(1, static_cast<int>(std::lround(static_cast<double>(periodSeconds) / intervalSeconds)))),
      pacing_(mapServiceName(account_.service)),
      tell_(std::move(tell)) {}

void MapUploadOutput::taken(const Reading& reading) {
    means_.add(reading);
    slotDone();
}

void MapUploadOutput::missed(const ReadingFailure&) { slotDone(); }

void MapUploadOutput::finish(const FinishBound& bound) {
    if (const std::size_t dropped = courier_.finish(bound)) {
        tell_({.state = OutputNews::State::Failing,
               .words = &kUploadsNotSent,
               .where = mapServiceName(account_.service),
               .count = dropped});
    }
}

void MapUploadOutput::slotDone() {
    if (++slots_ < periodSlots_) return;
    slots_ = 0;
    courier_.post([this, means = std::exchange(means_, {})] { periodEnded(means); });
}

// On the courier's thread. A period without readings sends nothing: the maps take the time
// of arrival, so neither a zero nor an old figure may stand for it.
void MapUploadOutput::periodEnded(const PeriodMeans& means) {
    if (!pacing_.periodEnded() || means.empty()) return;
    const auto reply = courier_.send(splitBase(account_.base).first, uploadRequest(account_, means));
    if (reply.abandoned) return;
    tell_(pacing_.record(judgeUploadReply(account_, reply.status, reply.body, reply.failure)));
}

}  // namespace kestrion
