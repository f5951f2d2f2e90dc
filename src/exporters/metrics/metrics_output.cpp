#include "exporters/metrics/metrics_output.h"

#include "exporters/metrics/station_page_json.h"
#include "protocol/cp1251_text.h"

namespace kestrion {
namespace {

constexpr int kChartPoints = 600;  // about a phone's width in pixels, twice

}  // namespace

void MetricsOutput::publishHistory() {
    // The page's three spans; without a query, the day.
    for (const int hours : {1, 24, 168}) {
        std::string body = historyJson(history_, hours, kChartPoints).dump();
        if (hours == 24) server_.publish("/api/history", body);
        server_.publish("/api/history?hours=" + std::to_string(hours), std::move(body));
    }
}

namespace {

constexpr OutputWords kPageServed = {"the page: {where}", {"страница: {where}"_cp1251, "the page: {where}"_cp1251}};

}  // namespace

MetricsOutput::MetricsOutput(const std::string& host, int port, const StationRun& run, Tell tell)
    : server_(host, port, [tell] { tell({}); }), states_(run.states), intervalSeconds_(run.intervalSeconds) {
    publish();
    // Where to look, for the window's list and the journal.
    const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (server_.listening()) {
        tell({.words = &kPageServed, .where = "http://" + shownHost + ":" + std::to_string(port) + "/"});
    }
}

void MetricsOutput::taken(const Reading& reading) {
    history_.taken(reading);
    ++state_.attempts;
    state_.lastGood = reading;
    state_.up = true;
    publishHistory();
    publish();
}

void MetricsOutput::riseJudged(const RiseState& state) {
    state_.rises = state;
    publish();
}

void MetricsOutput::healthChecked(const HealthState& state) {
    state_.health = state;
    publish();
}

void MetricsOutput::missed(const ReadingFailure&) {
    ++state_.attempts;
    ++state_.failures;
    // lastGood stays, so the last reading is kept while up says that it is no longer current.
    state_.up = false;
    publish();
}

void MetricsOutput::recordingLearned(const RecordedColumns& readings, std::int64_t nowSeconds) {
    history_.learnFrom(readings, nowSeconds);
    publishHistory();
    publish();
}

void MetricsOutput::publish() {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    server_.publish("/metrics", metricsText(state_));
    // Without shared states the list of outputs is empty.
    server_.publish("/api/now", nowJson(state_, history_, states_ ? states_->rows() : std::vector<OutputStateRow>{}, now.count(), intervalSeconds_).dump());
}

}  // namespace kestrion
