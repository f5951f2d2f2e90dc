#include "exporters/outbox.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

std::deque<std::string> numbered(int from, int to) {
    std::deque<std::string> items;
    for (int i = from; i <= to; ++i) items.push_back(std::to_string(i));
    return items;
}

TEST(Outbox, KeepsTheNewestAndCountsWhatItDropped) {
    Outbox box(10);
    for (const auto& item : numbered(1, 12)) box.add(item);
    EXPECT_EQ(box.size(), 10u);
    EXPECT_EQ(box.takeDropped(), 2u);
    EXPECT_EQ(box.takeDropped(), 0u);  // told once
    EXPECT_EQ(box.takeAll(), numbered(3, 12));
    EXPECT_TRUE(box.empty());
}

// A batch that could not be sent goes back before what came meanwhile; the oldest go first.
TEST(Outbox, WhatWasNotSentGoesBackBeforeTheNewer) {
    Outbox box(10);
    for (const auto& item : numbered(6, 13)) box.add(item);
    box.putBack(numbered(1, 5));
    EXPECT_EQ(box.takeDropped(), 3u);
    EXPECT_EQ(box.takeAll(), numbered(4, 13));
}

}  // namespace
}  // namespace kestrion
