/*
 * Keeps a bounded queue that drops its oldest items first and counts them until the count is
 * taken.
 */
#include "exporters/outbox.h"

#include <utility>

namespace kestrion {

void Outbox::add(std::string item) {
    items_.push_back(std::move(item));
    trim();
}

void Outbox::putBack(std::deque<std::string> items) {
    // Items put back are the oldest again: with room for 10, putting 8 before 5 newer ones drops 3
    // of the 8.
    items_.insert(items_.begin(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    trim();
}

std::deque<std::string> Outbox::takeAll() { return std::exchange(items_, {}); }

std::size_t Outbox::takeDropped() { return std::exchange(dropped_, 0); }

void Outbox::trim() {
    while (items_.size() > kept_) {
        items_.pop_front();
        ++dropped_;
    }
}

}  // namespace kestrion
