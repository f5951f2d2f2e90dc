#include "widgets/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "version.h"
#include "widgets/ui_language.h"

namespace kestrion {

bool answeredVersionOrHelp(int argc, char** argv, const char* program, const char* purpose) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s%s%s%s\n", program, kVersion, *kCommit ? " (" : "", kCommit, *kCommit ? ")" : "");
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: %s [--lang en|ru] [--version] [--help]\n\n%s\n\n"
                        "  --lang en|ru      the windows' language: Russian unless English is asked for\n\n"
                        "Environment:\n"
                        "  KESTRION_LANG     en or ru, when --lang is not given\n"
                        "  KESTRION_DEV_DIR  look for serial devices in this folder instead of /dev\n\n"
                        "The port list shows Port N for each serial device that opens: on Linux 1-99 are\n"
                        "ttyS0-ttyS98, 100-199 ttyUSB0-ttyUSB99, 200-254 ttyACM0-ttyACM54. When no port\n"
                        "shows up, kestrion-cli doctor says why.\n",
                        program, purpose);
            return true;
        }
    }
    return false;
}

std::optional<Language> askedLanguage(int& argc, char** argv, const char* program) {
    try {
        if (const auto language = takeLanguageOption(argc, argv)) return language;
        return languageFromEnvironment();
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        std::exit(2);
    }
}

}  // namespace kestrion
