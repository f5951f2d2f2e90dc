#include "monitor/recording/helper_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

#ifdef __linux__
#include <sched.h>
#endif

namespace kestrion {
namespace {

// A piece the helper has begun is waited for, and what it threw passed on.
TEST(HelperThread, WaitsForAPieceBegunAndPassesOnWhatItThrew) {
    HelperThread helper;
    std::atomic<bool> begun = false;
    std::atomic<int> done = 0;
    const auto startAndLetBegin = [&](std::function<void()> piece) {
        begun = false;
        helper.start([&, piece] {
            begun = true;
            piece();
        });
        while (!begun) std::this_thread::yield();
    };
    for (int i = 0; i < 3; ++i) {
        startAndLetBegin([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++done;
        });
        EXPECT_TRUE(helper.finish());
        EXPECT_EQ(done, i + 1);  // finished, not still running
    }
    startAndLetBegin([] { throw std::runtime_error("no memory"); });
    EXPECT_THROW(helper.finish(), std::runtime_error);
    startAndLetBegin([&] { ++done; });  // and goes on after it
    EXPECT_TRUE(helper.finish());
    EXPECT_EQ(done, 4);
}

// A piece finished at once is either run or taken back, never both, never neither: its
// caller does what was taken back itself.
TEST(HelperThread, APieceFinishedAtOnceRanOrWasTakenBack) {
    HelperThread helper;
    int ran = 0, said = 0;
    for (int i = 0; i < 2000; ++i) {
        helper.start([&] { ++ran; });
        said += helper.finish() ? 1 : 0;
        ASSERT_EQ(ran, said) << "after " << i + 1 << " pieces";
    }
}

// Where the caller leaves while a piece runs (it threw), the piece still ends before the
// helper goes, so that it never works on what is gone.
TEST(HelperThread, LeavingWaitsForThePieceRunning) {
    std::atomic<bool> ended = false;
    {
        HelperThread helper;
        std::atomic<bool> begun = false;
        helper.start([&] {
            begun = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ended = true;
        });
        while (!begun) std::this_thread::yield();
    }
    EXPECT_TRUE(ended);
}

#ifdef __linux__
// With no core idle, a helper woken on its maker's core would only take turns with it.
TEST(HelperThread, KeepsOffTheCoreOfItsMaker) {
    cpu_set_t allowed, two;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    CPU_ZERO(&two);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &two);
    }
    if (CPU_COUNT(&two) < 2) GTEST_SKIP() << "this test may run on one core only";
    ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);  // this thread, and so the helper
    int helperCores = 0;
    {
        HelperThread helper;
        std::atomic<bool> begun = false;
        helper.start([&] {
            cpu_set_t its;
            if (::sched_getaffinity(0, sizeof its, &its) == 0) helperCores = CPU_COUNT(&its);
            begun = true;
        });
        while (!begun) std::this_thread::yield();
        EXPECT_TRUE(helper.finish());
    }
    ::sched_setaffinity(0, sizeof allowed, &allowed);
    EXPECT_EQ(helperCores, 1);
}
#endif

}  // namespace
}  // namespace kestrion
