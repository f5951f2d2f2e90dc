#pragma once
// A serial channel in memory: records what is done to it and answers from a script.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "serial/serial_channel.h"

namespace kestrion {

class FakeSerialChannel final : public SerialChannel {
public:
    std::set<std::string> existing;  // device names that open
    std::optional<std::string> reply;  // what a read finds; none means the read call fails
    std::vector<std::string> calls;    // "open NAME", "write TEXT", "read N", "close"
    ChannelError openError{FailureKind::NoSuchDevice, 2, "No such file or directory"};  // for names not existing
    std::map<std::string, ChannelError> refusing;  // names that exist but fail to open, with the cause
    std::optional<std::size_t> writeLimit;  // bytes a write takes before it times out
    std::optional<std::size_t> promptBytes;  // bytes of the reply that arrive within readWithin's limit
    std::function<void()> whileReading;  // in every read, e.g. to take time

    void open(const std::string& name) override {
        close();
        calls.push_back("open " + name);
        open_ = existing.count(name) > 0;
        const auto refused = refusing.find(name);
        lastError_ = open_ ? ChannelError{} : refused != refusing.end() ? refused->second : openError;
    }
    void write(const std::string& text) override {
        calls.push_back("write " + text);
        if (!open_) return;
        std::size_t taken = text.size();
        if (writeLimit && *writeLimit < taken) {
            taken = *writeLimit;
            lastError_ = {FailureKind::TimedOut, 110, "Connection timed out"};
        }
        if (onWritten) onWritten(taken);
    }
    void read(std::size_t count) override {
        calls.push_back("read " + std::to_string(count));
        if (whileReading) whileReading();
        if (!open_) return;
        if (!reply && !lastError_) lastError_ = {FailureKind::Gone, 5, "Input/output error"};
        if (onReceived) onReceived(reply ? reply->substr(0, count) : std::string{});
    }
    void readWithin(std::size_t count, std::chrono::milliseconds limit) override {
        calls.push_back("readWithin " + std::to_string(count) + " " + std::to_string(limit.count()));
        if (whileReading) whileReading();
        if (!open_ || !onReceived) return;
        const std::string all = reply.value_or("");
        const std::string now = all.substr(0, std::min(count, promptBytes.value_or(all.size())));
        promptBytes.reset();
        onReceived(now);
        reply = all.substr(now.size());  // the rest waits for the next read
    }
    void close() override {
        if (open_) calls.push_back("close");
        open_ = false;
    }
    bool isOpen() const override { return open_; }

private:
    bool open_ = false;
};

}  // namespace kestrion
