#pragma once
#include <CLI/CLI.hpp>

namespace kestrion::cli {

constexpr int kFailed = 1;      // the meter or the port let us down
constexpr int kUsageError = 2;  // the command line is wrong; nothing was sent

// Ends a verb's callback with an exit code; main returns it without printing anything more.
inline void finish(int code) {
    if (code != 0) throw CLI::RuntimeError(code);
}

}  // namespace kestrion::cli
