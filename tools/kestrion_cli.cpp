// kestrion-cli: the meter's protocol from the command line.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "line_escape.h"
#include "no_close_timer.h"
#include "protocol/exchange.h"
#include "protocol/frame_builder.h"
#include "protocol/status_decoder.h"
#include "serial/platform_serial_channel.h"
#include "serial/port_discovery.h"
#include "serial/port_names.h"

namespace {

using namespace kestrion;

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

struct Target {
    int port = 0;
    std::string device;
    std::string deviceName() const { return device.empty() ? serialDeviceName(port) : device; }
};

void addTargetOptions(CLI::App* verb, Target& target) {
    auto* where = verb->add_option_group("port", "Where the meter is (one of these)");
    where->add_option("--port", target.port, "Port number, as in the port list")->check(CLI::Range(0, 254));
    where->add_option("--device", target.device, "Device path instead of a port number");
    where->require_option(1);
}

std::string readAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

void printUpdates(const std::string& reply) {
    for (const auto& update : decodeStatusReply(reply)) {
        std::cout << displayTargetName(update.target) << '\t' << escapeLine(update.text) << '\n';
    }
}

int runDecode(const std::string& file) {
    if (file.empty()) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        printUpdates(readAll(std::cin));
    } else {
        std::ifstream in(file, std::ios::binary);
        printUpdates(readAll(in));
    }
    return 0;
}

int runPorts() {
    const auto probe = makeSerialChannel(kProbeBaud);
    for (const auto& item : discoverPorts(*probe)) std::cout << item.text << '\t' << item.deviceName << '\n';
    return 0;
}

ExchangeResult exchangeOnce(const Target& target, const std::string& text) {
    const auto channel = makeSerialChannel(kDeviceBaud);
    SteadySettleWait settle;
    NoCloseTimer timer;
    Exchange exchange(*channel, settle, timer, [&] { return target.deviceName(); });
    return exchange.run(text);
}

int runSend(const Target& target, const std::string& text) {
    const auto result = exchangeOnce(target, text);
    if (!result.portOpen) {
        std::cerr << "kestrion-cli: cannot open " << target.deviceName() << '\n';
        return kFailed;
    }
    printUpdates(result.reply);
    return 0;
}

int runStatus(const Target& target, bool json) {
    const auto reply = exchangeOnce(target, kStatusRequest).reply;
    std::map<std::string, std::string> shown;
    for (const auto& u : decodeStatusReply(reply)) shown[displayTargetName(u.target)] = u.text;
    const auto textOf = [&](DisplayTarget t) {
        const auto it = shown.find(displayTargetName(t));
        return it == shown.end() ? std::string("n/a") : it->second;
    };

    if (json) {
        nlohmann::ordered_json out;
        for (const auto& d : allDisplays()) out[std::string(d.key)] = cp1251ToUtf8(textOf(d.target));
        auto fields = nlohmann::json::array();
        for (const auto& f : splitReplyFields(reply)) fields.push_back(cp1251ToUtf8(f));
        out["fields"] = fields;
        out["reply_bytes"] = reply.size();
        std::cout << out.dump(2) << '\n';
    } else {
        for (const auto& d : allDisplays()) {
            std::string caption = cp1251ToUtf8(d.caption);
            if (!caption.empty() && caption.back() != ' ') caption += ' ';
            std::cout << caption << escapeLine(textOf(d.target)) << '\n';
        }
    }
    if (reply.size() != kReplySize) {
        std::cerr << cp1251ToUtf8(kConnectionWarning) << '\n';
        return kFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);  // the output is UTF-8, also in a Windows console
#endif
    CLI::App app{"Talks to the Kestrion radiation meter and decodes its protocol.", "kestrion-cli"};
    app.require_subcommand(1);

    std::string file;
    auto* decode = app.add_subcommand("decode", "Print the display updates of one status reply (raw bytes), one per line");
    decode->add_option("FILE", file, "File holding the reply; standard input when omitted")->check(CLI::ExistingFile);

    std::string letter, payload;
    auto* frame = app.add_subcommand("frame", "Print the command frame: letter, payload, checksum text");
    frame->add_option("LETTER", letter, "Command letter (s, a or t)")->required()->check([](const std::string& s) {
        return s.size() == 1 ? std::string{} : std::string{"LETTER must be one character"};
    });
    frame->add_option("PAYLOAD", payload, "Payload text (may be empty)")->required();

    auto* ports = app.add_subcommand("ports", "List the ports that open, as the window's port list does");

    Target target;
    std::string text;
    auto* send = app.add_subcommand("send", "Send TEXT exactly as given in one exchange and decode the answer");
    addTargetOptions(send, target);
    send->add_option("TEXT", text, "Text to send, e.g. g or a frame printed by 'frame'")->required();

    bool json = false;
    auto* status = app.add_subcommand("status", "Refresh once and print every display with its caption");
    addTargetOptions(status, target);
    status->add_flag("--json", json, "Print one JSON object with every display and the raw reply fields");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "kestrion-cli: " << e.what() << '\n';
        const auto parsed = app.get_subcommands();
        std::cerr << (parsed.empty() ? app.help() : parsed.front()->help());
        return kUsageError;
    }

    if (decode->parsed()) return runDecode(file);
    if (frame->parsed()) {
        std::cout << buildFrame(letter[0], payload) << '\n';
        return 0;
    }
    if (ports->parsed()) return runPorts();
    if (send->parsed()) return runSend(target, text);
    return runStatus(target, json);
}
