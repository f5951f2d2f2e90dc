/*
 * Drives Exchange through a fake serial port, settle wait and close timer, so that no hardware is
 * needed and only the last test really waits. The port, the wait and the two log callbacks all
 * append to channel.calls, which lets a test compare the order of steps across them as one list. A
 * test sets the reply, write limit or device first, calls run() or refresh(), and then looks at
 * the result, the list and the timer.
 */
#include "protocol/exchange.h"

#include <gtest/gtest.h>

#include "../serial/fake_serial_channel.h"
#include "protocol/reading_failure.h"
#include "serial/failure_cause.h"
#include "sample_reply.h"

namespace kestrion {
namespace {

// Records the step without spending time. The pointer starts out null, so it must be set before
// the first wait(), which the fixture's constructor does.
struct FakeSettleWait final : SettleWait {
    std::vector<std::string>* calls = nullptr;
    void wait() override { calls->push_back("settle"); }
};

// Never expires by itself: a test clears running and calls closeTimerExpired() in its place. The
// counter tells a restart from a timer that was simply left running.
struct FakeCloseTimer final : CloseTimer {
    bool running = false;
    int starts = 0;
    bool isRunning() const override { return running; }
    void start() override { running = true; ++starts; }
};

class ExchangeTest : public ::testing::Test {
protected:
    ExchangeTest() {
        settle.calls = &channel.calls;
        // The only path the fake can open; an empty name or /dev/missing fails.
        channel.existing = {"/dev/meter"};
        exchange.onReply = [this](const std::string& r) { channel.calls.push_back("reply [" + r + "]"); };
        exchange.onSent = [this](const std::string& t) { channel.calls.push_back("sent " + t); };
    }

    FakeSerialChannel channel;
    FakeSettleWait settle;
    FakeCloseTimer timer;
    std::string device = "/dev/meter";
    // Declared last because it is built from the members above. The path comes from a function, so
    // a test can change device between exchanges.
    Exchange exchange{channel, settle, timer, [this] { return device; }};
};

TEST_F(ExchangeTest, SixStepsInOrderOnAnOpenPort) {
    channel.reply = completeReply();
    EXPECT_TRUE(exchange.refresh());
    // The sent text is logged after the reply, although it was written first.
    const std::vector<std::string> expected = {
        "open /dev/meter", "write g", "settle", "read 233", "reply [" + completeReply() + "]", "sent g"};
    EXPECT_EQ(channel.calls, expected);
    EXPECT_TRUE(timer.running);
    EXPECT_TRUE(channel.isOpen());  // closed by the timer, not by the exchange
    exchange.closeTimerExpired();
    EXPECT_FALSE(channel.isOpen());
}

TEST_F(ExchangeTest, RefreshNeedsExactly233BytesWithTheFieldSeparators) {
    struct Case { std::optional<std::string> reply; bool complete; };
    // Completeness depends on length and separators, not on content, so 233 colons pass. In the
    // case that is one separator short, position 2 is the colon after "45", which leaves 55 of the
    // 56 that 57 fields need.
    const Case cases[] = {
        {completeReply(), true},
        {completeReply() + "extra", true},  // only the first 233 bytes are read
        {std::string(233, ':'), true},
        {std::string(233, 'y'), false},     // noise of the right length
        {completeReply().replace(2, 1, "x"), false},   // one separator short
        {std::string(120, 'y'), false},
        {std::string(), false},          // silent device: empty reply still logged
        {std::nullopt, false},           // failed read
    };
    for (const auto& c : cases) {
        channel.reply = c.reply;
        channel.calls.clear();
        EXPECT_EQ(exchange.refresh(), c.complete);
        // A failed read is expected in the log as an empty reply, the same as a silent device.
        const std::string expectedReply = c.reply ? c.reply->substr(0, 233) : std::string();
        EXPECT_NE(std::find(channel.calls.begin(), channel.calls.end(), "reply [" + expectedReply + "]"),
                  channel.calls.end());
    }
}

TEST_F(ExchangeTest, PortThatDoesNotOpenStillWaitsArmsAndLogsTheSentText) {
    for (const std::string& name : std::vector<std::string>{"", "/dev/missing"}) {
        device = name;
        channel.calls.clear();
        // Reset for each name, or the second pass would see the timer still running from the
        // first.
        timer.running = false;
        const auto result = exchange.run("a0730131057A");
        EXPECT_FALSE(result.portOpen);
        EXPECT_EQ(result.reply, "");
        // Write and read are attempted even with no open port; only the reply entry is absent.
        const std::vector<std::string> expected = {"open " + name, "write a0730131057A", "settle", "read 233",
                                                   "sent a0730131057A"};
        EXPECT_EQ(channel.calls, expected);  // nothing logged or decoded
        EXPECT_TRUE(timer.running);
    }
    EXPECT_FALSE(exchange.refresh());
}

TEST_F(ExchangeTest, ResultSaysHowMuchWasWrittenAndWhyItFailed) {
    // An empty reply is silence, not a failure, so the error stays unset.
    channel.reply = "";
    auto result = exchange.run("a0730131057A");
    EXPECT_EQ(result.written, 12u);
    EXPECT_FALSE(result.error);

    // Only 5 of the 12 characters go out, and a short write is reported as a timeout.
    channel.writeLimit = 5;
    result = exchange.run("a0730131057A");
    EXPECT_EQ(result.written, 5u);
    EXPECT_EQ(result.error.kind, FailureKind::TimedOut);

    channel.writeLimit.reset();
    channel.reply.reset();  // the meter is unplugged while the answer is awaited
    result = exchange.run("g");
    EXPECT_EQ(result.error.kind, FailureKind::Gone);
    // The failure built from a result must keep both cause and device, so that it reads the same
    // as explaining the error directly.
    EXPECT_EQ(describeFailure(readingFailure(result, device)), explainFailure(result.error, device));
    EXPECT_NE(describeFailure(readingFailure(result, device)).find("went away"), std::string::npos);

    device = "/dev/missing";
    result = exchange.run("g");
    EXPECT_FALSE(result.portOpen);
    EXPECT_EQ(result.written, 0u);
    EXPECT_EQ(result.error.kind, FailureKind::NoSuchDevice);
}

TEST_F(ExchangeTest, CloseTimerIsNotRestartedWhileRunning) {
    // The second run finds the timer running and leaves it alone, so the close time counts from
    // the first exchange.
    channel.reply = "OK";
    exchange.run("g");
    exchange.run("g");
    EXPECT_EQ(timer.starts, 1);
    timer.running = false;  // expired
    exchange.closeTimerExpired();
    exchange.run("g");
    EXPECT_EQ(timer.starts, 2);
}

TEST_F(ExchangeTest, EveryExchangeReopensThePort) {
    channel.reply = "";
    exchange.run("g");
    exchange.run("g");
    EXPECT_EQ(std::count(channel.calls.begin(), channel.calls.end(), "close"), 1);  // second open closed the first
}

TEST(SteadySettleWait, WaitsMoreThan800ms) {
    SteadySettleWait wait;
    const auto start = std::chrono::steady_clock::now();
    wait.wait();
    EXPECT_GT(std::chrono::steady_clock::now() - start, kSettleWait);
}

}  // namespace
}  // namespace kestrion
