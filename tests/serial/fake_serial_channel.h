#pragma once
// A serial channel in memory: records what is done to it and answers from a script.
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

    void open(const std::string& name) override {
        close();
        calls.push_back("open " + name);
        open_ = existing.count(name) > 0;
    }
    void write(const std::string& text) override {
        calls.push_back("write " + text);
        if (open_ && onWritten) onWritten(text.size());
    }
    void read(std::size_t count) override {
        calls.push_back("read " + std::to_string(count));
        if (!open_ || !onReceived) return;
        onReceived(reply ? reply->substr(0, count) : std::string{});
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
