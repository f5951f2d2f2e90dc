#include "serial/serial_channel_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "serial/deadline.h"
#include "serial/platform_serial_channel.h"
#include "serial/transfer_timing.h"

namespace kestrion {
namespace {

// Owns a descriptor from the first line of open, so every failure path closes it.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { if (fd_ >= 0) ::close(fd_); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool speedFor(int baud, speed_t& speed) {
    switch (baud) {
        case 9600: speed = B9600; return true;
        case 115200: speed = B115200; return true;
        default: return false;
    }
}

FailureKind kindOf(int code) {
    switch (code) {
        case ENOENT: case ENODEV: case ENXIO: return FailureKind::NoSuchDevice;
        case EACCES: case EPERM: case EROFS: return FailureKind::PermissionDenied;
        case EBUSY: case EWOULDBLOCK: return FailureKind::InUse;
        case ENOTTY: case EISDIR: case ENOTDIR: return FailureKind::NotSerial;
        case EIO: return FailureKind::Gone;
        case ETIMEDOUT: return FailureKind::TimedOut;
        default: return FailureKind::Other;
    }
}

ChannelError errorOf(int code) { return {kindOf(code), code, std::strerror(code)}; }

}  // namespace

void PosixSerialChannel::open(const std::string& deviceName) {
    close();
    lastError_ = {};
    speed_t speed;
    if (deviceName.empty()) return void(lastError_ = errorOf(ENOENT));
    if (!speedFor(baud_, speed)) return void(lastError_ = errorOf(EINVAL));

    UniqueFd fd(::open(deviceName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const auto failed = [this] {
        const int code = errno;
        lastError_ = errorOf(code);
        // EIO on open: a node with no hardware behind it (a ttyS without a UART).
        if (code == EIO) lastError_.kind = FailureKind::NoSuchDevice;
    };
    if (fd.get() < 0) return failed();
    // flock keeps out other careful programs and root; TIOCEXCL keeps out everyone else
    // but does not stop root. Devices without TIOCEXCL answer ENOTTY or EINVAL.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return failed();
    if (::ioctl(fd.get(), TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) return failed();

    termios tio{};
    if (::tcgetattr(fd.get(), &tio) != 0) {
        failed();
        // The open took the exclusive flag; a terminal we refuse must not keep it.
        (void)::ioctl(fd.get(), TIOCNXCL);
        return;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // HUPCL stays on: the last close drops DTR, as closing a port does on Windows, so a
    // meter that watches DTR sees the same thing on both systems.
    tio.c_cflag |= HUPCL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 ||
        ::tcsetattr(fd.get(), TCSANOW, &tio) != 0) {
        failed();
        (void)::ioctl(fd.get(), TIOCNXCL);
        return;
    }

    // Raise DTR and RTS like the Windows driver does; pseudo-terminals refuse these
    // ioctls, which is harmless.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd.get(), TIOCMBIS, &lines);
    ::tcflush(fd.get(), TCIFLUSH);
    fd_ = fd.release();
}

void PosixSerialChannel::write(const std::string& text) {
    if (fd_ < 0) return;
    const Deadline deadline(transferLimit(text.size()));
    std::size_t done = 0;
    do {  // at least one call, so an empty text is a zero-length write
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            lastError_ = errorOf(errno);
        } else if (n < 0 || done < text.size()) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, deadline.remainingMs());
            if (deadline.expired()) lastError_ = errorOf(ETIMEDOUT);
        }
    } while (!lastError_ && done < text.size());
    if (!lastError_ && !drained(Deadline(transferLimit(text.size())))) lastError_ = errorOf(ETIMEDOUT);
    // A failed call says nothing of what reached the line, so none of it counts, as on Windows;
    // a write cut short by the time limit keeps its count.
    if (lastError_ && lastError_.kind != FailureKind::TimedOut) done = 0;
    if (onWritten) onWritten(done);
}

// tcdrain has no time limit, and an adapter that holds the line would hang the exchange:
// wait for the output queue to empty within the same bound as the write instead.
bool PosixSerialChannel::drained(const Deadline& deadline) const {
    for (;;) {
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
        if (deadline.expired()) return false;
        pollfd none{-1, 0, 0};
        ::poll(&none, 1, 1);
    }
}

template <typename NextDeadline>
void PosixSerialChannel::readUntil(std::string& received, std::size_t count, NextDeadline next) {
    char buffer[kMaxReadBytes];
    while (received.size() < count) {
        const Deadline& deadline = next();
        if (deadline.expired()) break;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, deadline.remainingMs());
        if (ready < 0 && errno != EINTR) {
            lastError_ = errorOf(errno);
            break;
        }
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd_, buffer, count - received.size());
        if (n > 0) {
            received.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // A hang-up (0) or EIO: the device is gone; keep what arrived.
            lastError_ = errorOf(n == 0 ? EIO : errno);
            break;
        }
    }
}

void PosixSerialChannel::read(std::size_t count) {
    if (fd_ < 0) return;
    count = std::min(count, kMaxReadBytes);
    const Deadline total(transferLimit(count));
    std::optional<Deadline> gap;  // starts with the first byte
    std::string received;
    std::size_t seen = 0;
    readUntil(received, count, [&]() -> const Deadline& {
        if (received.size() != seen) {  // each chunk restarts the silence
            seen = received.size();
            gap.emplace(kReadGap);
        }
        return gap && gap->end() < total.end() ? *gap : total;
    });
    if (onReceived) onReceived(received);
}

void PosixSerialChannel::readWithin(std::size_t count, std::chrono::milliseconds limit) {
    if (fd_ < 0) return;
    const Deadline total(limit);
    std::string received;
    readUntil(received, std::min(count, kMaxReadBytes), [&]() -> const Deadline& { return total; });
    if (onReceived) onReceived(received);
}

void PosixSerialChannel::close() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIFLUSH);  // unread bytes do not survive a close
    // A pseudo-terminal whose other end stays open keeps the exclusive flag after the last
    // close, and then no one but root could open it again.
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(std::exchange(fd_, -1));
}

std::unique_ptr<SerialChannel> makeSerialChannel(int baud) { return std::make_unique<PosixSerialChannel>(baud); }

}  // namespace kestrion
