/*
 * Checks how port numbers become device names, the two scans built on that mapping, and the
 * parsing of a selected port's text. No hardware is used: the fixture points the device folder at
 * a fixed path through an environment variable, and a FakeSerialChannel decides from its own sets
 * which of those names open. The device cases are built on POSIX systems only, while the selection
 * case runs everywhere.
 */
#include "serial/port_discovery.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_serial_channel.h"
#include "serial/port_names.h"

namespace kestrion {
namespace {

#ifndef _WIN32  // the device folder is the POSIX naming table
class DevDirTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("KESTRION_DEV_DIR", "/tmp/kestrion-devs", 1); }
    void TearDown() override { ::unsetenv("KESTRION_DEV_DIR"); }
};

TEST_F(DevDirTest, PortNumbersMapByTheFixedTable) {
    // Each family counts from zero within its own range: 1 to 99 give ttyS(n-1), 100 to 199 give
    // ttyUSB(n-100), 200 to 254 give ttyACM(n-200). Numbers outside 1 to 254 give an empty name.
    const std::pair<int, std::string> cases[] = {
        {0, ""}, {1, "/tmp/kestrion-devs/ttyS0"}, {99, "/tmp/kestrion-devs/ttyS98"},
        {100, "/tmp/kestrion-devs/ttyUSB0"}, {199, "/tmp/kestrion-devs/ttyUSB99"},
        {200, "/tmp/kestrion-devs/ttyACM0"}, {254, "/tmp/kestrion-devs/ttyACM54"}, {255, ""}, {-1, ""},
    };
    for (const auto& [number, name] : cases) EXPECT_EQ(serialDeviceName(number), name) << number;
    ::unsetenv("KESTRION_DEV_DIR");
    EXPECT_EQ(serialDeviceName(3), "/dev/ttyS2");
}

TEST_F(DevDirTest, DiscoveryListsOpenPortsInOrderAndClosesEach) {
    FakeSerialChannel probe;
    // The set sorts by name, which puts ttyACM54 first, so the order expected below must come from
    // scanning by number.
    probe.existing = {serialDeviceName(3), serialDeviceName(1), serialDeviceName(254), serialDeviceName(100)};
    const auto items = discoverPorts(probe);
    std::vector<std::string> texts;
    for (const auto& i : items) texts.push_back(i.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Port 1", "Port 3", "Port 100", "Port 254"}));
    EXPECT_EQ(items[2].deviceName, "/tmp/kestrion-devs/ttyUSB0");
    // Only four names open, yet 255 empty writes are recorded: the scan writes after failed opens
    // too.
    EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "write "), 255);
    EXPECT_FALSE(probe.isOpen());
    EXPECT_FALSE(probe.onWritten);  // discovery leaves nothing wired to the probe
}

TEST_F(DevDirTest, InspectionListsEveryExistingDeviceWithItsCause) {
    FakeSerialChannel probe;
    probe.existing = {serialDeviceName(100)};
    const ChannelError denied{FailureKind::PermissionDenied, 13, "Permission denied"};
    // This name is in refusing but not in existing, so its open fails with the given cause. Other
    // absent names fail as NoSuchDevice and are left out of the candidates.
    probe.refusing = {{serialDeviceName(1), denied}};
    const auto candidates = inspectPorts(probe);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].number, 1);
    EXPECT_EQ(candidates[0].error.kind, FailureKind::PermissionDenied);
    EXPECT_EQ(candidates[1].number, 100);
    EXPECT_EQ(candidates[1].deviceName, "/tmp/kestrion-devs/ttyUSB0");
    EXPECT_FALSE(candidates[1].error);
    EXPECT_FALSE(probe.isOpen());
}

#endif

TEST(PortSelection, StripsFiveCharactersAndCountsUnsetAsZero) {
    PortSelection selection;
    EXPECT_EQ(selection.portNumber(), 0);
    selection.select("Port 12");
    EXPECT_EQ(selection.portNumber(), 12);
    selection.select("");
    EXPECT_EQ(selection.portNumber(), 12);  // an empty item changes nothing
    selection.select("Port x");
    EXPECT_EQ(selection.portNumber(), 0);   // not a number: a port that never opens
    // Too large for a 32-bit int; it must count as 0, not wrap to some other port.
    selection.select("Port 99999999999");
    EXPECT_EQ(selection.portNumber(), 0);
}

}  // namespace
}  // namespace kestrion
