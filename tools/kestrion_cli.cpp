// kestrion-cli: the meter's protocol from the command line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "line_escape.h"
#include "protocol/frame_builder.h"
#include "protocol/status_decoder.h"

namespace {

using namespace kestrion;

constexpr int kUsageError = 2;

std::string readAll(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void printUpdates(const std::string& reply) {
    for (const auto& update : decodeStatusReply(reply)) {
        std::cout << displayTargetName(update.target) << '\t' << escapeLine(update.text) << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Talks to the Kestrion radiation meter and decodes its protocol.", "kestrion-cli"};
    app.require_subcommand(1);

    std::string file;
    auto* decode = app.add_subcommand("decode", "Print the display updates of one status reply (raw bytes), one per line");
    decode->add_option("FILE", file, "File holding the reply; standard input when omitted")->check(CLI::ExistingFile);

    std::string letter;
    std::string payload;
    auto* frame = app.add_subcommand("frame", "Print the command frame: letter, payload, checksum text");
    frame->add_option("LETTER", letter, "Command letter (s, a or t)")->required()->check([](const std::string& s) {
        return s.size() == 1 ? std::string{} : std::string{"LETTER must be one character"};
    });
    frame->add_option("PAYLOAD", payload, "Payload text (may be empty)")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "kestrion-cli: " << e.what() << "\n";
        const CLI::App* failed = app.get_subcommands().empty() ? &app : app.get_subcommands().front();
        std::cerr << failed->help();
        return kUsageError;
    }

    if (decode->parsed()) {
        if (file.empty()) {
            std::ios::sync_with_stdio(false);
            std::freopen(nullptr, "rb", stdin);
            printUpdates(readAll(std::cin));
        } else {
            std::ifstream in(file, std::ios::binary);
            printUpdates(readAll(in));
        }
    } else if (frame->parsed()) {
        std::cout << buildFrame(letter[0], payload) << '\n';
    }
    return 0;
}
