/*
 * Scans the arguments from left to right and answers the first --version or --help on standard
 * output. Other arguments are passed over without a message, and the caller is expected to exit
 * when the result is true.
 */
#include "widgets/command_line.h"

#include <cstdio>
#include <cstring>

#include "version.h"

namespace kestrion {

bool answeredVersionOrHelp(int argc, char** argv, const char* program, const char* purpose) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            // The brackets depend on kCommit as well, so an empty one leaves just the program name
            // and version.
            std::printf("%s %s%s%s%s\n", program, kVersion, *kCommit ? " (" : "", kCommit, *kCommit ? ")" : "");
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: %s [--version] [--help]\n\n%s\n\n"
                        "Environment:\n"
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

}  // namespace kestrion
