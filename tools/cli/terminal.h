#pragma once
// Whether a stream is a person's terminal, for the verbs that show a live line or ask.
#include <cstdio>

namespace kestrion::cli {

bool isTerminal(std::FILE* stream);

}  // namespace kestrion::cli
