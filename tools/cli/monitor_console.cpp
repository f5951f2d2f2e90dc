/*
 * Shares the terminal between told lines and one live line; a single mutex guards the live text
 * and its stream, so a line from another thread cannot cut into a redraw.
 */
#include "cli/monitor_console.h"

#include <iostream>
#include <mutex>

namespace kestrion::cli {
namespace {

std::mutex mutex;
std::ostream* liveOut = nullptr;
std::string live;

}  // namespace

void tellLine(const std::string& line) {
    std::lock_guard lock(mutex);
    if (liveOut) *liveOut << "\r\033[K" << std::flush;
    std::cerr << "kestrion-cli: " + line + '\n' << std::flush;
    if (liveOut) *liveOut << live << std::flush;
}

void showLiveLine(std::ostream& out, const std::string& text) {
    std::lock_guard lock(mutex);
    out << "\r\033[K" << text << std::flush;
    live = text;
    // Only the address is kept, so the stream must outlive the live line.
    liveOut = text.empty() ? nullptr : &out;
}

}  // namespace kestrion::cli
