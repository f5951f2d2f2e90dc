#include "serial/failure_cause.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "serial/device_facts.h"

namespace kestrion {
namespace {

TEST(FailureCause, EachUsualCauseSaysWhatToDo) {
    const std::string dev = "/dev/ttyUSB0";
    struct Case {
        const char* what;
        FailureKind kind;
        DeviceFacts facts;
        std::string sentence;
    };
    const Case cases[] = {
        {"not in the group", FailureKind::PermissionDenied, {"dialout", false, {}},
         "permission denied: you are not in the group 'dialout' that owns /dev/ttyUSB0; join it with: "
         "sudo usermod -aG dialout $USER, then log out and in again"},
        {"group named from the node", FailureKind::PermissionDenied, {"uucp", false, {}},
         "permission denied: you are not in the group 'uucp' that owns /dev/ttyUSB0; join it with: "
         "sudo usermod -aG uucp $USER, then log out and in again"},
        {"in the group already", FailureKind::PermissionDenied, {"dialout", true, {}},
         "permission denied: you are in the group 'dialout' that owns /dev/ttyUSB0, but may not open it; "
         "check its mode with: ls -l /dev/ttyUSB0"},
        {"group unknown", FailureKind::PermissionDenied, {}, "permission denied: you may not open /dev/ttyUSB0"},
        {"held by a process", FailureKind::InUse, {"dialout", true, DeviceHolder{4242, "minicom"}},
         "in use by minicom (process 4242); close that program first"},
        {"held, holder unseen", FailureKind::InUse, {}, "in use by another program, or busy for a moment; try again"},
        {"missing", FailureKind::NoSuchDevice, {},
         "no such device: nothing answers at /dev/ttyUSB0; is the meter plugged in?"},
        {"a file", FailureKind::NotSerial, {}, "not a serial device: /dev/ttyUSB0"},
        {"unplugged", FailureKind::Gone, {},
         "the device went away during the exchange; is the meter still plugged in?"},
        {"other", FailureKind::Other, {}, "Something odd (error 99)"},
        {"none", FailureKind::None, {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(explainFailure({c.kind, 99, "Something odd"}, dev, c.facts), c.sentence) << c.what;
    }
}

// A sysfs tree as the kernel lays it out for a USB serial adapter and a CDC-ACM device.
class SysfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. A tree left behind under the same id is
        // removed first.
        root = std::filesystem::temp_directory_path() / ("kestrion-sysfs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        const auto usb = root / "devices/usb1/1-1";
        write(usb / "idVendor", "1a86");
        write(usb / "idProduct", "7523");
        write(usb / "product", "USB Serial");
        std::filesystem::create_directories(usb / "1-1:1.0/ttyUSB0");
        std::filesystem::create_directories(root / "class/tty/ttyUSB0");
        // This link ends two levels below the directory with the ids, while the ttyACM0 link ends
        // one level below it. The lookup therefore has to climb until it finds them instead of
        // counting on a fixed depth.
        std::filesystem::create_directory_symlink(usb / "1-1:1.0/ttyUSB0", root / "class/tty/ttyUSB0/device");

        const auto acm = root / "devices/usb1/1-2";
        write(acm / "idVendor", "2341");
        write(acm / "idProduct", "0043");
        write(acm / "manufacturer", "Arduino");
        write(acm / "product", "Uno");
        write(acm / "serial", "7563");
        std::filesystem::create_directories(acm / "1-2:1.0");
        std::filesystem::create_directories(root / "class/tty/ttyACM0");
        std::filesystem::create_directory_symlink(acm / "1-2:1.0", root / "class/tty/ttyACM0/device");

        std::filesystem::create_directories(root / "class/tty/ttyS0");  // no device behind it
        for (const char* node : {"ttyUSB0", "ttyACM0", "ttyS0"}) write(root / "dev" / node, "");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Ends the text with a newline, as sysfs attributes do. The expected descriptions have none,
    // so the reader must strip it.
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text << '\n';
    }
    // Passing the class directory keeps the lookup inside the test tree and away from the
    // machine's own /sys.
    std::optional<UsbDevice> usb(const char* node) const {
        return usbDeviceOf((root / "dev" / node).string(), (root / "class/tty").string());
    }

    std::filesystem::path root;
};

TEST_F(SysfsTest, UsbDescriptionComesFromTheDeviceAboveThePort) {
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(usb("ttyUSB0"));
    // This adapter has no manufacturer or serial file, and the description simply leaves those
    // parts out.
    EXPECT_EQ(describeUsbDevice(*usb("ttyUSB0")), "1a86:7523 USB Serial");
    ASSERT_TRUE(usb("ttyACM0"));
    EXPECT_EQ(describeUsbDevice(*usb("ttyACM0")), "2341:0043 Arduino Uno, serial 7563");
    // ttyS0 has a node and a class entry but no device link, and ttyUSB9 has none of these; both
    // must give an empty result.
    EXPECT_FALSE(usb("ttyS0"));
    EXPECT_FALSE(usb("ttyUSB9"));
}

}  // namespace
}  // namespace kestrion
