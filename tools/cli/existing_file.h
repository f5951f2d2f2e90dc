#pragma once
// CLI11's ExistingFile for a UTF-8 path on every system: CLI11's own hands the path to the
// system through the ANSI code page on Windows, where a folder named in other letters is
// then never found.
#include <CLI/CLI.hpp>

namespace kestrion::cli {

const CLI::Validator& existingFile();

}  // namespace kestrion::cli
