/*
 * Sends text messages to a simulated meter and checks its state through the reply to "g", split
 * into fields. The tests share one meter across several messages, so later checks rest on what
 * earlier frames set.
 */
#include "simulated_meter.h"

#include <gtest/gtest.h>

#include "protocol/frame_builder.h"
#include "protocol/status_decoder.h"

namespace kestrion {
namespace {

// Taken once, so no time passes for the meter between a frame and the reply that reads it back.
const auto kNow = std::chrono::system_clock::now();

std::vector<std::string> fieldsAfter(SimulatedMeter& meter, const std::string& message) {
    meter.handle(message, kNow);
    return splitReplyFields(*meter.handle("g", kNow));
}

TEST(SimulatedMeter, StatusReplyIsComplete) {
    SimulatedMeter meter(kNow, 1);
    const auto reply = meter.handle("g", kNow);
    // Stops the test here, since the lines below dereference the reply.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->size(), 233u);
    EXPECT_EQ(splitReplyFields(*reply).size(), 57u);
    EXPECT_EQ(decodeStatusReply(*reply).size(), 46u);
}

TEST(SimulatedMeter, ValidFramesChangeStateAndOthersChangeNothing) {
    SimulatedMeter meter(kNow, 1);
    const std::string settings = "100001002010005001002080005070102330003100390042001100";
    auto fields = fieldsAfter(meter, buildFrame('s', settings));
    EXPECT_EQ(fields[0], "100");

    fields = fieldsAfter(meter, buildFrame('a', "2359331"));
    EXPECT_EQ(fields[15] + fields[16] + fields[17] + fields[18] + fields[19], "2359331");

    fields = fieldsAfter(meter, buildFrame('t', "231500311226"));
    // Field 9 is left out of the comparison, and with it the third pair of the frame, 00.
    EXPECT_EQ(fields[7] + fields[8] + fields[10] + fields[11] + fields[12], "2315311226");

    // Differs from the accepted settings only in its first three digits, 045, so a wrongly
    // accepted frame would show in field 0, which must stay 100.
    const std::string unchanged = "045001002010005001002080005070102330003100390042001100";
    for (const std::string& bad : std::vector<std::string>{"s" + unchanged + "0000", buildFrame('s', unchanged.substr(1)),
                                  buildFrame('a', "0730"), "x"}) {
        EXPECT_FALSE(meter.handle(bad, kNow).has_value());
    }
    EXPECT_EQ(fieldsAfter(meter, "")[0], "100");
    EXPECT_EQ(fieldsAfter(meter, buildFrame('t', "991500311226"))[7], "23");  // impossible hour ignored
}

}  // namespace
}  // namespace kestrion
