#pragma once
// --version and --help of the window programs, answered before any window (or display)
// is needed, so that they work on a terminal and for help2man.
namespace kestrion {

// True when argv asked for one of them; it has been printed.
bool answeredVersionOrHelp(int argc, char** argv, const char* program, const char* purpose);

}  // namespace kestrion
