#include "cli/config_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "cli/usage_hints.h"
#include "monitor/file_path.h"

namespace kestrion::cli {
namespace {

// Far more than any station needs; a larger file is no config file (or /dev/zero).
constexpr std::size_t kMaxBytes = 1 << 20;
// Texts of the file in a message are cut to this: a line may be huge, or hold a secret.
constexpr std::size_t kShownChars = 40;

// Stripping '\r' lets files with Windows line ends read the same; text of whitespace alone gives
// an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string shortened(const std::string& text, std::size_t chars = kShownChars) {
    return text.size() <= chars ? text : text.substr(0, chars) + "...";
}

// The key nearest to a misspelt one among the verb's options, as the command line suggests.
std::string nearestKey(const CLI::App& verb, const std::string& typed, const CLI::Option* configOption) {
    std::vector<std::string> keys;
    const auto add = [&](const CLI::App& app) {
        for (const CLI::Option* option : app.get_options()) {
            if (option == configOption || option == verb.get_help_ptr() || option->get_lnames().empty()) continue;
            keys.push_back(option->get_lnames().front());
        }
    };
    add(verb);
    for (const CLI::App* group : verb.get_subcommands([](const CLI::App* app) { return app->get_name().empty(); })) add(*group);
    return nearestWord(typed, keys);
}

// What kind of value a number option wants, when `value` is not one; empty when it is, or the
// option takes any text.
std::string wrongKind(const CLI::Option& option, const std::string& value) {
    const std::string type = option.get_type_name();
    const bool whole = type.rfind("INT", 0) == 0 || type.rfind("UINT", 0) == 0;
    if (!whole && type.rfind("FLOAT", 0) != 0) return {};
    if (whole) {
        std::int64_t number = 0;
        return CLI::detail::lexical_cast(value, number) ? std::string() : "a whole number";
    }
    double number = 0;
    return CLI::detail::lexical_cast(value, number) ? std::string() : "a number";
}

// The value after '=': a '#' after whitespace begins a comment, outside a quoted value; the
// quotes themselves go.
std::string valueOf(const std::string& afterEquals) {
    std::string value = trimmed(afterEquals);
    std::size_t from = 0;
    const bool quoted = !value.empty() && (value.front() == '"' || value.front() == '\'');
    // The search for '#' starts after the closing quote: `"a # b" # note` gives `a # b`. With no
    // closing quote it starts at the beginning, and the quote stays in the value.
    if (quoted) {
        const auto close = value.find(value.front(), 1);
        if (close != std::string::npos) from = close + 1;
    }
    for (auto hash = value.find('#', from); hash != std::string::npos; hash = value.find('#', hash + 1)) {
        if (hash > 0 && (value[hash - 1] == ' ' || value[hash - 1] == '\t')) {
            value = trimmed(value.substr(0, hash));
            break;
        }
    }
    // The size test keeps a lone quote character, which is its own front and back, from being cut
    // as a pair.
    if (value.size() >= 2 && quoted && value.back() == value.front()) return value.substr(1, value.size() - 2);
    return value;
}

// At most kMaxBytes of a regular file, without a UTF-8 byte order mark; or what is wrong.
std::string readBounded(const std::string& path, std::string& text) {
    std::error_code error;
    const auto status = std::filesystem::status(filePath(path), error);
    if (error) return path + ": " + error.message();
    if (!std::filesystem::is_regular_file(status)) return path + ": not a regular file";
    std::ifstream in(filePath(path), std::ios::binary);
    if (!in) return path + ": " + std::strerror(errno);
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) return path + ": larger than 1 MiB, so not a config file";
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return {};
}

// CLI11 throws when an option has no validator of that name, which here is simply the answer no.
bool refusedSecret(CLI::Option* option) {
    try {
        return option->get_validator(kRefusedSecret) != nullptr;
    } catch (const CLI::OptionNotFound&) {
        return false;
    }
}

}  // namespace

std::string applyConfigFile(CLI::App& verb, const std::string& path, const CLI::Option* configOption) {
    std::string text;
    if (std::string wrong = readBounded(path, text); !wrong.empty()) return wrong;

    // What the command line gave before the file adds anything; an option of a group of
    // alternatives (--port or --device) counts as given when any of the group is.
    std::set<const CLI::Option*> given;
    std::map<const CLI::Option*, const CLI::App*> groupOf;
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
        for (const CLI::Option* option : group->get_options()) groupOf[option] = group;
    }

    std::map<const CLI::Option*, int> firstLineOf;
    std::map<const CLI::App*, std::pair<int, std::string>> alternativeSeen;  // the line and key that named it
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            return where + "not key = value (the line begins with " +
                   shortened(line.substr(0, line.find_first_of(" \t"))) + ")";
        }
        const std::string key = trimmed(line.substr(0, eq));
        CLI::Option* option = key.empty() || key.front() == '-' ? nullptr : verb.get_option_no_throw("--" + key);
        if (!option || option == configOption || option == verb.get_help_ptr()) {
            return where + "unknown key " + shortened(key) + didYouMean(nearestKey(verb, key, configOption));
        }
        if (refusedSecret(option)) {
            return where + key + ": a secret is not taken in " + path + ":" + std::to_string(number) + "; use " + key +
                   "-file = FILE, a file that only the monitor may read";
        }
        const bool repeatable = option->get_items_expected_max() > 1;
        if (const auto first = firstLineOf.find(option); first != firstLineOf.end() && !repeatable) {
            return where + key + " again (first on line " + std::to_string(first->second) + ")";
        }
        if (const auto group = groupOf.find(option); group != groupOf.end()) {
            const auto [other, added] = alternativeSeen.emplace(group->second, std::pair{number, key});
            if (!added && other->second.second != key) {
                return where + key + " and " + other->second.second + " (line " + std::to_string(other->second.first) +
                       ") name the meter twice; give one";
            }
        }
        const bool firstLine = firstLineOf.emplace(option, number).second;
        if (given.count(option)) continue;
        const std::string value = valueOf(line.substr(eq + 1));
        if (const std::string kind = wrongKind(*option, value); !kind.empty()) {
            return where + key + ": '" + shortened(value) + "' is not " + kind;
        }
        try {
            if (firstLine) option->clear();
            option->add_result(value);
            option->run_callback();
        } catch (const CLI::Error& e) {
            return where + key + ": " + shortened(e.what(), 200);
        }
    }
    return {};
}

}  // namespace kestrion::cli
