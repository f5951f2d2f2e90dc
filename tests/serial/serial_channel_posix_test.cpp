#include "serial/serial_channel_posix.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace kestrion {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int openDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

// A pseudo-terminal: the test plays the meter on the master side, the channel opens the slave.
class PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        path = ::ptsname(master);
        // Keeps the master from reading EIO while the channel is closed.
        keeper = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(keeper, 0);
        channel.onWritten = [this](std::size_t n) { written = n; };
        channel.onReceived = [this](const std::string& s) { received = s; };
    }
    void TearDown() override {
        channel.close();
        if (keeper >= 0) ::close(keeper);
        if (master >= 0) ::close(master);
    }

    void meterSends(const std::string& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string meterReads() const {
        std::string got;
        char buf[512];
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) return got.append(buf, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(milliseconds(2));
        }
        return got;
    }
    milliseconds timedRead(std::size_t count) {
        received.reset();
        const auto start = Clock::now();
        channel.read(count);
        return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    }

    int master = -1;
    int keeper = -1;
    std::string path;
    PosixSerialChannel channel{115200};
    std::optional<std::size_t> written;
    std::optional<std::string> received;
};

TEST_F(PtyTest, OpensRawEightNOneWithoutFlowControl) {
    channel.open(path);
    ASSERT_TRUE(channel.isOpen());
    termios tio{};
    ASSERT_EQ(::tcgetattr(keeper, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B115200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

TEST_F(PtyTest, OpenIsExclusiveUntilClosed) {
    channel.open(path);
    PosixSerialChannel other(9600);
    other.open(path);
    EXPECT_FALSE(other.isOpen());
    std::optional<std::string> got;
    other.onReceived = [&](const std::string& s) { got = s; };
    other.read(1);
    EXPECT_FALSE(got.has_value());  // a closed channel raises nothing
    channel.close();
    other.open(path);
    EXPECT_TRUE(other.isOpen());
}

TEST_F(PtyTest, FailedOpensLeaveItClosedAndLeakNothing) {
    const int before = openDescriptorCount();
    char notATerminal[] = "/tmp/kestrion-not-a-tty-XXXXXX";
    const int fd = ::mkstemp(notATerminal);
    ::close(fd);
    for (const std::string& name : std::vector<std::string>{"", "/nonexistent/ttyS0", notATerminal}) {
        channel.open(name);
        EXPECT_FALSE(channel.isOpen()) << name;
    }
    PosixSerialChannel oddBaud(12345);
    oddBaud.open(path);
    EXPECT_FALSE(oddBaud.isOpen());
    ::unlink(notATerminal);
    EXPECT_EQ(openDescriptorCount(), before);
    channel.close();  // close on a closed channel does nothing
    channel.write("g");
    EXPECT_FALSE(written.has_value());
}

TEST_F(PtyTest, WritesExactBytesAndSignalsTheCount) {
    channel.open(path);
    channel.write(std::string("g\0\xFF", 3));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(meterReads(), std::string("g\0\xFF", 3));
    channel.write("");
    EXPECT_EQ(written, 0u);  // a zero-length write is still signalled
}

TEST_F(PtyTest, ReadsAtMostTheCountAndLeavesTheRestUntilClose) {
    channel.open(path);
    std::string sent;
    for (int i = 0; i < 300; ++i) sent += static_cast<char>(i);
    meterSends(sent);
    std::this_thread::sleep_for(milliseconds(20));
    timedRead(233);
    EXPECT_EQ(received, sent.substr(0, 233));
    timedRead(233);
    EXPECT_EQ(received, sent.substr(233));  // the other 67 waited for the next read

    meterSends("stale");
    std::this_thread::sleep_for(milliseconds(20));
    channel.open(path);  // re-opening discards unread bytes
    timedRead(1);
    EXPECT_EQ(received, "");
}

TEST_F(PtyTest, EmptyReadEndsAtTheTotalLimit) {
    channel.open(path);
    const auto took = timedRead(233);
    EXPECT_EQ(received, "");
    EXPECT_GE(took, milliseconds(2300));
    EXPECT_LT(took, milliseconds(3500));
}

TEST_F(PtyTest, SilenceAfterTheFirstByteEndsTheRead) {
    channel.open(path);
    std::thread meter([this] {
        std::this_thread::sleep_for(milliseconds(100));
        meterSends("12345");
        std::this_thread::sleep_for(milliseconds(300));
        meterSends("late");
    });
    const auto took = timedRead(233);
    meter.join();
    EXPECT_EQ(received, "12345");
    EXPECT_LT(took, milliseconds(350));  // well before the late bytes and the 2340 ms limit
}

// No gap rule: bytes that come in bursts are all taken until the count or the limit.
TEST_F(PtyTest, ReadWithinEndsAtTheCountOrTheLimitNotOnSilence) {
    channel.open(path);
    std::thread meter([this] {
        meterSends("12345");
        std::this_thread::sleep_for(milliseconds(60));  // far past the 10 ms gap
        meterSends("67890");
    });
    auto start = Clock::now();
    channel.readWithin(10, milliseconds(2000));
    meter.join();
    EXPECT_EQ(received, "1234567890");
    EXPECT_LT(Clock::now() - start, milliseconds(1000));

    received.reset();
    start = Clock::now();
    channel.readWithin(10, milliseconds(200));
    const auto took = Clock::now() - start;
    EXPECT_EQ(received, "");
    EXPECT_GE(took, milliseconds(200));
    EXPECT_LT(took, milliseconds(1000));
}

// What arrived before a hang-up is kept by the gap rule (above); here the hang-up alone
// must end the read at once and say why.
TEST_F(PtyTest, DeviceGoneEndsAnEmptyReadAtOnce) {
    channel.open(path);
    ::close(keeper);
    keeper = -1;
    std::thread meter([this] {
        std::this_thread::sleep_for(milliseconds(50));
        ::close(master);
        master = -1;
    });
    const auto took = timedRead(233);
    meter.join();
    EXPECT_EQ(received, "");
    EXPECT_LT(took, milliseconds(1000));  // the total limit is 2340 ms
    EXPECT_EQ(channel.lastError().kind, FailureKind::Gone);
}

TEST_F(PtyTest, WriteToAGoneDeviceCountsNothing) {
    channel.open(path);
    ::close(keeper);
    keeper = -1;
    ::close(master);
    master = -1;
    channel.write("g");
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(channel.lastError().kind, FailureKind::Gone);
}

TEST_F(PtyTest, FailedOpensKeepTheirCause) {
    char file[] = "/tmp/kestrion-not-a-tty-XXXXXX";
    ::close(::mkstemp(file));
    char dir[] = "/tmp/kestrion-dir-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    struct Case { std::string name; FailureKind kind; };
    const Case cases[] = {
        {"/nonexistent/ttyUSB0", FailureKind::NoSuchDevice},
        {"", FailureKind::NoSuchDevice},
        {file, FailureKind::NotSerial},
        {dir, FailureKind::NotSerial},
    };
    for (const auto& c : cases) {
        channel.open(c.name);
        EXPECT_FALSE(channel.isOpen()) << c.name;
        EXPECT_EQ(channel.lastError().kind, c.kind) << c.name;
        EXPECT_FALSE(channel.lastError().systemText.empty()) << c.name;
    }
    channel.open(path);
    EXPECT_FALSE(channel.lastError()) << "a good open forgets the old cause";
    PosixSerialChannel other(9600);
    other.open(path);
    EXPECT_EQ(other.lastError().kind, FailureKind::InUse);
    ::unlink(file);
    ::rmdir(dir);
}

// A pseudo-terminal keeps the exclusive flag after the last close while its other end
// stays open; left set, it would lock every user but root out of the port.
TEST_F(PtyTest, CloseGivesUpExclusiveUse) {
    channel.open(path);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    channel.close();
    ASSERT_EQ(::ioctl(keeper, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

}  // namespace
}  // namespace kestrion
