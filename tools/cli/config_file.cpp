#include "cli/config_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace kestrion::cli {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::string applyConfigFile(CLI::App& verb, const std::string& path, const CLI::Option* configOption) {
    std::ifstream in(path);
    if (!in) return path + ": " + std::strerror(errno);
    // What the command line gave before the file adds anything; an option of a group of
    // alternatives (--port or --device) counts as given when any of the group is.
    std::set<const CLI::Option*> given;
    const auto given_in = [&given](CLI::App& app, bool whole) {
        const auto options = app.get_options();
        const bool any = std::any_of(options.begin(), options.end(), [](const CLI::Option* o) { return o->count() > 0; });
        for (const CLI::Option* option : options) {
            if (option->count() > 0 || (whole && any)) given.insert(option);
        }
    };
    given_in(verb, false);
    for (CLI::App* group : verb.get_subcommands([](CLI::App* app) { return app->get_name().empty(); })) {
        given_in(*group, true);
    }

    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        line = trimmed(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) return where + "not key = value: " + line;
        const std::string key = trimmed(line.substr(0, eq));
        CLI::Option* option = key.empty() || key.front() == '-' ? nullptr : verb.get_option_no_throw("--" + key);
        if (!option || option == configOption || option == verb.get_help_ptr()) return where + "unknown key " + key;
        if (given.count(option)) continue;
        try {
            option->clear();  // a key given twice: the later line holds
            option->add_result(unquoted(trimmed(line.substr(eq + 1))));
            option->run_callback();
        } catch (const CLI::Error& e) {
            return where + key + ": " + e.what();
        }
    }
    return {};
}

}  // namespace kestrion::cli
