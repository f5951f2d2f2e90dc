// The USB ids and serial numbers in what Windows' device manager says of an adapter.
#include "serial/usb_ids.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

TEST(UsbIds, FromHardwareAndInstanceIds) {
    struct Case {
        const char* id;
        const char* vendor;  // empty: none found
        const char* product;
        const char* serial;
    };
    const Case cases[] = {
        {"USB\\VID_1A86&PID_7523&REV_0264", "1a86", "7523", ""},                // a hardware id
        {"USB\\VID_1A86&PID_7523\\5&2E1F0A3C&0&3", "1a86", "7523", ""},         // no serial: made up
        {"USB\\VID_0403&PID_6001\\A50285BI", "0403", "6001", "A50285BI"},       // with a serial
        {"usb\\vid_10c4&pid_ea60\\0001", "10c4", "ea60", "0001"},               // any case
        {"FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", "0403", "6001", "A50285BI"},  // FTDI's driver
        {"ACPI\\PNP0501\\0", "", "", ""},                                       // a built-in port
        {"USB\\VID_1A8&PID_7523\\X", "", "", "X"},                              // a short id
        {"USB\\VID_1A86&PID_75G3\\X", "", "", "X"},                             // no hex
        {"USB\\VID_1A86&PID_", "", "", ""},                                     // cut short
        {"FTDIBUS\\VID_0403+PID_6001+A\\0000", "0403", "6001", ""},             // no serial before the letter
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto ids = usbIdsOf(c.id);
        EXPECT_EQ(ids ? ids->vendorId : "", c.vendor) << c.id;
        EXPECT_EQ(ids ? ids->productId : "", c.product) << c.id;
        EXPECT_EQ(usbSerialOf(c.id), c.serial) << c.id;
    }
}

}  // namespace
}  // namespace kestrion
