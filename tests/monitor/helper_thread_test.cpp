#include "monitor/helper_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace kestrion {
namespace {

TEST(HelperThread, RunsEachPieceAndPassesOnWhatItThrew) {
    HelperThread helper;
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        helper.start([&] { ++done; });
        helper.wait();
    }
    EXPECT_EQ(done, 3);
    helper.start([] { throw std::runtime_error("no memory"); });
    EXPECT_THROW(helper.wait(), std::runtime_error);
    helper.start([&] { ++done; });  // and goes on after it
    helper.wait();
    EXPECT_EQ(done, 4);
}

// Where the caller leaves while a piece runs (it threw), the piece still ends before the
// helper goes, so that it never works on what is gone.
TEST(HelperThread, LeavingWaitsForThePieceRunning) {
    std::atomic<bool> ended = false;
    {
        HelperThread helper;
        helper.start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ended = true;
        });
    }
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace kestrion
