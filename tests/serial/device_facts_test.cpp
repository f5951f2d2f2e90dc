// Who holds a pseudo-terminal: a program that opened it, not the process on its other end
// (a simulated meter keeps its own side open).
#include "serial/device_facts.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace kestrion {
namespace {

// A child that holds the terminal's slave, and its master too when asked, until killed.
pid_t holdInChild(const std::string& slave, int master, bool keepMaster) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        if (!keepMaster) ::close(master);
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        (void)!::write(ready[1], fd >= 0 ? "y" : "n", 1);
        for (;;) ::pause();
    }
    char said = 0;
    (void)!::read(ready[0], &said, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return said == 'y' ? child : -1;
}

TEST(DeviceFacts, TheOtherEndOfATerminalHoldsNothing) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    for (const bool otherEnd : {true, false}) {
        const pid_t child = holdInChild(slave, master, otherEnd);
        ASSERT_GT(child, 0);
        const DeviceFacts facts = inspectDevice(slave);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (otherEnd) {
            EXPECT_FALSE(facts.holder) << "the simulator's own side";
        } else {
            ASSERT_TRUE(facts.holder);
            EXPECT_EQ(facts.holder->pid, child);
        }
    }
    ::close(master);
}

}  // namespace
}  // namespace kestrion
