#pragma once
// What waits for a link that is away: only the newest few, so that a long outage costs no
// memory, and a count of the rest, so that their loss is told.
#include <cstddef>
#include <deque>
#include <string>

namespace kestrion {

// What the monitor's outputs keep while their server is away.
inline constexpr std::size_t kKeptWhileAway = 10;

class Outbox {
public:
    explicit Outbox(std::size_t kept) : kept_(kept) {}

    void add(std::string item);
    // Items taken out and not delivered, put back before the newer ones (as many as fit).
    void putBack(std::deque<std::string> items);
    std::deque<std::string> takeAll();
    // How many were dropped since the last call.
    std::size_t takeDropped();
    std::size_t dropped() const { return dropped_; }

    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

private:
    void trim();

    std::size_t kept_;
    std::deque<std::string> items_;
    std::size_t dropped_ = 0;
};

}  // namespace kestrion
