// The monitor's status read, which does not wait the fixed settle time for a prompt meter.
#include "monitor/station/fast_reading.h"

#include <gtest/gtest.h>

#include "../../protocol/sample_reply.h"
#include "../../serial/fake_serial_channel.h"

namespace kestrion {
namespace {

class FastReadingTest : public ::testing::Test {
protected:
    FastReadingTest() { channel.existing = {"/dev/meter"}; }
    FakeSerialChannel channel;
};

TEST_F(FastReadingTest, APromptMeterIsReadWithoutTheSettleWait) {
    channel.reply = completeReply();
    const auto result = readStatusFast(channel, "/dev/meter");
    EXPECT_EQ(result.reply, completeReply());
    const std::vector<std::string> expected = {"open /dev/meter", "write g", "readWithin 233 800", "close"};
    EXPECT_EQ(channel.calls, expected);
}

TEST_F(FastReadingTest, ASlowMeterGetsTheRestAsTheWindowsReadWould) {
    channel.reply = completeReply();
    channel.promptBytes = 100;
    const auto result = readStatusFast(channel, "/dev/meter");
    EXPECT_EQ(result.reply, completeReply());
    EXPECT_EQ(channel.calls[3], "read 133");
    EXPECT_FALSE(channel.isOpen());
}

TEST_F(FastReadingTest, AReadingOrWhyThereIsNone) {
    channel.reply = completeReply();
    const auto taken = takeReading(channel, "/dev/meter");
    ASSERT_TRUE(taken.reading);
    EXPECT_EQ((*taken.reading)[Quantity::DoseRate], 15);
    channel.reply = completeReply().substr(0, 120);
    const auto missed = takeReading(channel, "/dev/meter");
    EXPECT_FALSE(missed.reading);
    EXPECT_EQ(missed.failure.kind, ReadingFailure::Kind::Incomplete);
    EXPECT_EQ(describeFailure(missed.failure), "incomplete reply: 120 of 233 bytes");
}

TEST_F(FastReadingTest, APortThatDoesNotOpenSaysWhy) {
    const auto result = readStatusFast(channel, "/dev/other");
    EXPECT_FALSE(result.portOpen);
    EXPECT_EQ(result.reply, "");
    EXPECT_EQ(result.error.kind, FailureKind::NoSuchDevice);
}

}  // namespace
}  // namespace kestrion
