// kestrion-sim: a simulated meter on a pseudo-terminal.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "line_escape.h"
#include "simulated_meter.h"

namespace {

// Written by the signal handler and read by main's loop; volatile sig_atomic_t is a type a handler
// may portably write to.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

constexpr int kMessageGapMs = 5;  // a message ends after 5 ms of silence

// write may take only part of the bytes, so the loop goes on from where it stopped. EINTR and
// EAGAIN are tried again; after any other error it returns false, and some of the bytes may
// already be out.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Simulated Kestrion meter on a pseudo-terminal. Prints the terminal's path first.", "kestrion-sim"};
    std::string link, record;
    int replyBytes = -1;
    int extra = 0;
    bool silent = false;
    int background = -1;
    bool wander = false;
    int clockOff = 0;
    app.add_option("--link", link, "Also make this path a symbolic link to the terminal");
    app.add_option("--reply-bytes", replyBytes, "Send only the first N bytes of each reply")->check(CLI::NonNegativeNumber);
    app.add_option("--extra", extra, "Append N more bytes to each reply")->check(CLI::NonNegativeNumber);
    app.add_flag("--silent", silent, "Answer nothing");
    app.add_option("--background", background, "Report this dose rate in µR/h always")->check(CLI::Range(0, 99999));
    app.add_flag("--wander", wander, "Let the dose rate wander from reading to reading");
    app.add_option("--clock-off", clockOff, "Start the meter's clock this many seconds ahead of the PC's (behind if negative)");
    app.add_option("--record", record, "Append every received text, escaped, one per line");
    std::vector<int> step;
    app.add_option("--step", step, "SECONDS PER_MINUTE: from SECONDS after the start, count PER_MINUTE pulses a minute "
                                   "(18 before), the dose rate with them: a sample brought to the meter")
        ->expected(2)
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::perror("kestrion-sim: pseudo-terminal");
        return 1;
    }
    const std::string path = ::ptsname(master);
    // Our own slave descriptor stays open so the master never sees a hang-up between
    // clients, and it puts the line in raw mode (no echo) before anyone connects.
    const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (slave < 0 || ::tcgetattr(slave, &tio) != 0) {
        std::perror("kestrion-sim: terminal");
        return 1;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);

    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(path.c_str(), link.c_str()) != 0) {
            const int error = errno;
            std::cerr << "kestrion-sim: --link " << link << ": " << std::strerror(error);
            const std::string folder = std::filesystem::path(link).parent_path().string();
            if (error == ENOENT && !folder.empty()) std::cerr << " (no folder " << folder << "; mkdir -p " << folder << ")";
            std::cerr << '\n';
            return 1;
        }
    }
    struct sigaction sa {};
    sa.sa_handler = requestStop;  // no SA_RESTART: poll returns at once
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);

    std::cout << path << std::endl;

    std::ofstream recordFile;
    if (!record.empty()) recordFile.open(record, std::ios::app);

    kestrion::SimulatedMeter meter(std::chrono::system_clock::now(), static_cast<unsigned>(::getpid()));
    if (background >= 0) meter.fixBackground(background);
    if (wander) meter.wander();
    if (!step.empty()) meter.stepRate(std::chrono::seconds(step[0]), step[1]);
    meter.driftClock(std::chrono::seconds(clockOff));
    std::string message;
    while (!stopRequested) {
        pollfd p{master, POLLIN, 0};
        const int ready = ::poll(&p, 1, message.empty() ? 200 : kMessageGapMs);
        if (ready > 0) {
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) message.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (ready < 0 || message.empty()) continue;

        if (recordFile.is_open()) recordFile << kestrion::escapeLine(message) << std::endl;
        auto reply = meter.handle(message, std::chrono::system_clock::now());
        message.clear();
        if (!reply || silent) continue;
        if (replyBytes >= 0 && static_cast<std::size_t>(replyBytes) < reply->size()) reply->resize(static_cast<std::size_t>(replyBytes));
        for (int i = 0; i < extra; ++i) *reply += static_cast<char>('A' + i % 26);
        writeAll(master, *reply);
    }
    if (!link.empty()) ::unlink(link.c_str());
    ::close(slave);
    ::close(master);
    return 0;
}
