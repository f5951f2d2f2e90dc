#include "cli/usage_hints.h"

#include <algorithm>
#include <cctype>

namespace kestrion::cli {
namespace {

// Edits from one word to the other, two letters swapped counting as one ("stauts").
std::size_t editDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits between the first i letters of a and the first j of b. The
    // first row and column are pure insertions or deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swapped pair costs one edit on top of the words before it: "stauts" and "status"
            // agree in "sta", so d[5][5] is d[3][3] + 1 = 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The verb the command line got to: the deepest subcommand parsed.
CLI::App* verbOf(CLI::App& app) {
    // Without a filter, get_subcommands gives only those that were parsed; with none, the result
    // is the app itself.
    CLI::App* verb = &app;
    while (!verb->get_subcommands().empty()) verb = verb->get_subcommands().front();
    return verb;
}

// Every long option a verb takes, its parents' included (a writing verb takes theirs too).
std::vector<std::string> optionNames(CLI::App* verb) {
    std::vector<std::string> names;
    for (CLI::App* at = verb; at; at = at->get_parent()) {
        std::vector<CLI::App*> holders{at};
        // Option groups are subcommands without a name in CLI11, and get_options of the verb does
        // not list what they hold.
        for (auto* group : at->get_subcommands([](CLI::App* sub) { return sub->get_name().empty(); })) holders.push_back(group);
        for (auto* holder : holders) {
            for (const auto* option : holder->get_options()) {
                for (const auto& name : option->get_lnames()) names.push_back("--" + name);
            }
        }
    }
    return names;
}

bool takes(CLI::App* verb, const std::string& option) {
    for (CLI::App* at = verb; at; at = at->get_parent()) {
        // A null result means that this level does not know the option; the search then goes on to
        // its parent.
        if (at->get_option_no_throw(option)) return true;
    }
    return false;
}

}  // namespace

std::string didYouMean(const std::string& nearest) { return nearest.empty() ? "" : "; did you mean " + nearest + "?"; }

std::string nearestWord(std::string_view typed, const std::vector<std::string>& known) {
    std::vector<std::string> nearest;
    // The largest distance still accepted, lowered as better words turn up. Six letters typed give
    // max(2, 2) + 1 = 3 edits, fifteen give 6.
    std::size_t bestDistance = std::max<std::size_t>(2, typed.size() / 3) + 1;
    for (const auto& word : known) {
        const std::size_t distance = editDistance(typed, word);
        // A strictly nearer word discards those found so far, while equals are kept side by side
        // and joined with "or". A name that occurs at several levels is listed once.
        if (distance < bestDistance) nearest.clear();
        if (distance <= bestDistance && std::find(nearest.begin(), nearest.end(), word) == nearest.end()) {
            nearest.push_back(word);
            bestDistance = distance;
        }
    }
    std::string said;
    for (const auto& word : nearest) said += (said.empty() ? "" : " or ") + word;
    return said;
}

std::string usageHint(CLI::App& app, const std::vector<std::string>& args) {
    CLI::App* verb = verbOf(app);
    if (verb == &app) {
        // No verb was recognized, so the first argument without a leading dash is taken as the
        // attempt at one.
        const auto first = std::find_if(args.begin(), args.end(), [](const std::string& a) { return a.rfind('-', 0) != 0; });
        if (first != args.end()) {
            std::vector<std::string> verbs;
            // The filter accepts everything because the plain call would list only parsed
            // subcommands, and here there are none.
            for (const auto* sub : app.get_subcommands([](CLI::App*) { return true; })) verbs.push_back(sub->get_name());
            const std::string nearest = nearestWord(*first, verbs);
            std::string all;
            for (const auto& name : verbs) all += (all.empty() ? "" : ", ") + name;
            return "unknown verb '" + *first + "'" + (nearest.empty() ? "; the verbs are " + all : didYouMean(nearest));
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0 || arg == "--") continue;
        // Cuts off a value joined with '='; without that sign find gives npos and the whole
        // argument is the name.
        const std::string name = arg.substr(0, arg.find('='));
        if (!takes(verb, name) && name != "--help" && name != "--version") {
            return "unknown option " + name + didYouMean(nearestWord(name, optionNames(verb)));
        }
        if (name != "--port") continue;
        // "--port=COM3" has its value after the sign, "--port COM3" in the next argument. At the
        // end of the line there is none, and the empty value is left without a hint here.
        const std::string value = arg.size() > name.size() ? arg.substr(name.size() + 1) : i + 1 < args.size() ? args[i + 1] : "";
        if (value.empty() || std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
            continue;
        }
        std::string upper = value;
        for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Compared in capitals, so "com7" is recognized and answered with --port 7. The length
        // test matters because all_of is true for no characters, and a bare "COM" has no number to
        // suggest.
        if (upper.rfind("COM", 0) == 0 && upper.size() > 3 &&
            std::all_of(upper.begin() + 3, upper.end(), [](unsigned char c) { return std::isdigit(c); })) {
            return "--port takes a port's number: for " + value + " write --port " + upper.substr(3) +
                   " (Port N is COMN), or --device " + value;
        }
        return "--port takes a port's number, as 'kestrion-cli ports' lists them; name a device with --device " + value;
    }
    return {};
}

std::string helpCommand(CLI::App& app) {
    std::string words;
    // Walks from the deepest verb upwards and puts each name in front, so "set" and then
    // "settings" give "kestrion-cli settings set --help".
    for (CLI::App* verb = verbOf(app); verb != &app; verb = verb->get_parent()) words.insert(0, " " + verb->get_name());
    return "kestrion-cli" + words + " --help";
}

}  // namespace kestrion::cli
