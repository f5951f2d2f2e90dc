// decode [FILE]: the display updates of one status reply.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/existing_file.h"
#include "cli/exit_codes.h"
#include "cli/meter_link.h"
#include "cli/verbs.h"
#include "monitor/file_path.h"

namespace kestrion::cli {
namespace {

// Stream buffer iterators skip no whitespace, so each byte of the reply is kept.
std::string readAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

int run(const std::string& file) {
    if (file.empty()) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        printUpdates(readAll(std::cin));
        return 0;
    }
    std::ifstream in(filePath(file), std::ios::binary);
    if (!in) {
        std::cerr << "kestrion-cli: " << file << ": " << std::strerror(errno) << '\n';
        return kFailed;
    }
    printUpdates(readAll(in));
    return 0;
}

}  // namespace

void addDecodeVerb(CLI::App& app) {
    auto* verb = app.add_subcommand("decode", "Print the display updates of one status reply (raw bytes), one per line");
    auto file = std::make_shared<std::string>();
    verb->add_option("FILE", *file, "File holding the reply; standard input when omitted")->check(existingFile());
    verb->callback([file] { finish(run(*file)); });
}

}  // namespace kestrion::cli
