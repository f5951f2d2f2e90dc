#pragma once
// The state of each of a station's outputs as they tell it, for its page: shared by the
// tellers (on the outputs' own threads) and the page's server, so guarded.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "monitor/monitor_output.h"

namespace kestrion {

struct OutputStateRow {
    std::string name;  // as the catalogue names it: "MQTT", "/metrics"
    OutputNews::State state = OutputNews::State::Working;
    std::string line;                         // the last line it told, if any
    std::optional<std::int64_t> lastSuccess;  // seconds since 1970
};

class OutputStates {
public:
    void started(const std::string& name);
    // What `name` told at `nowSeconds`: a line without a failing state is a success too.
    void told(const std::string& name, const OutputNews& news, std::int64_t nowSeconds);
    std::vector<OutputStateRow> rows() const;

private:
    mutable std::mutex mutex_;
    std::vector<OutputStateRow> rows_;  // in the order they started
};

// The teller of the output `name`: it keeps what the output tells in `states`, then passes it
// on to `also` (standard error, the window's list).
Tell gatheringTell(std::shared_ptr<OutputStates> states, const std::string& name, Tell also);

}  // namespace kestrion
