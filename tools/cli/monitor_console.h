#pragma once
// What kestrion-cli monitor says while it runs: whole lines on standard error, told from any
// thread, and on a terminal a live line on standard output. The live line is cleared before
// a line is told and drawn again after it, so that the two never glue together.
#include <ostream>
#include <string>

namespace kestrion::cli {

// "kestrion-cli: LINE" on standard error.
void tellLine(const std::string& line);

// Draws `text` as the live line on `out` (a terminal); an empty text clears it for good.
void showLiveLine(std::ostream& out, const std::string& text);

}  // namespace kestrion::cli
