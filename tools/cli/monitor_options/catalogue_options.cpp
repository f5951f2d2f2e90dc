#include "cli/monitor_options/catalogue_options.h"

#include <algorithm>

#include "cli/existing_file.h"
#include "cli/monitor_options/secrets.h"

namespace kestrion::cli {
namespace {

// The first option's kind decides for the whole output, so a declaration must have at least one
// option.
bool isMapService(const OutputDeclaration& output) { return output.options.front().kind == OptionKind::Service; }

// Names the option as the user would type it. A secret is never a plain argument, so both its file
// option and its variable are offered.
std::string given(const OutputOption& option) {
    if (option.kind == OptionKind::Secret) return "--" + option.id + "-file FILE or the variable " + option.variable;
    if (option.kind == OptionKind::Mirror) return "--upload-url";
    return "--" + option.id;
}

// "radmon, gmcmap, safecast": the maps this build uploads to.
std::string mapServices() {
    std::string services;
    for (const auto& output : outputCatalogue()) {
        if (isMapService(output)) services += (services.empty() ? "" : ", ") + output.id();
    }
    return services;
}

}  // namespace

void CatalogueOptions::addTo(CLI::App& verb) {
    values_ = fallbackValues();
    for (const OutputOption* option : catalogueOptions()) {
        const std::string name = "--" + option->id;
        std::string& value = values_[option->id];
        const auto kindCheck = [option](const std::string& text) {
            const OptionProblem problem = optionKindProblem(*option, text);
            return problem ? "--" + option->id + " " + describeOptionProblem(problem, *option) : std::string();
        };
        switch (option->kind) {
        case OptionKind::Secret:
            addSecretOptions(verb, name, secretFiles_[option->id], option->help, option->variable);
            break;
        case OptionKind::PrivateUrl: {
            auto* inline_ = verb.add_option(name, value, option->help);
            verb.add_option(name + "-file", secretFiles_[option->id],
                            "File whose first line is that URL (or set " + option->variable +
                                "): a private name stays out of the process list")
                ->check(existingFile())
                ->excludes(inline_);
            break;
        }
        case OptionKind::Switch:
            if (option->fallback.empty()) {
                verb.add_flag_callback(name, [&value] { value = onOff(true); }, option->help);
            } else {
                verb.add_flag_callback("--no-" + option->id, [&value] { value.clear(); }, option->help);
            }
            break;
        case OptionKind::Service:
        case OptionKind::Mirror:
            break;  // --upload and --upload-url below, for every map
        default:
            verb.add_option(name, value, option->help)->check(kindCheck);
        }
    }
    if (mapServices().empty()) return;
    verb.add_option("--upload", upload_, "Upload each period's means to a public map: " + mapServices() + " (repeatable)");
    verb.add_option("--upload-url", uploadUrls_, "SERVICE=URL: upload to this server instead (a mirror, a test)");
}

std::string CatalogueOptions::syntaxProblem() const {
    const auto uploads = [this](const std::string& id) { return std::count(upload_.begin(), upload_.end(), id); };
    for (const auto& id : upload_) {
        const auto named = [&id](const OutputDeclaration& o) { return isMapService(o) && o.id() == id; };
        if (std::none_of(outputCatalogue().begin(), outputCatalogue().end(), named)) {
            return "--upload takes a map (" + mapServices() + "), not " + id;
        }
        // A repeated name counts 2 at its first occurrence, so it is refused before the second is
        // reached.
        if (uploads(id) > 1) return "--upload " + id + " is given twice";
    }
    for (const auto& given : uploadUrls_) {
        // Without an equals sign this takes the whole text, which does no harm because the next
        // line refuses it.
        const std::string id = given.substr(0, given.find('='));
        if (given.find('=') == std::string::npos) return "--upload-url takes SERVICE=URL";
        if (uploads(id) == 0) return "--upload-url " + id + "=... names a service not given to --upload";
    }
    return {};
}

std::string CatalogueOptions::readSecrets() {
    for (const auto& output : outputCatalogue()) {
        if (!isChosen(output, values_) && output.options.front().kind != OptionKind::PrivateUrl) continue;
        for (const auto& option : output.options) {
            if (option.kind != OptionKind::Secret && option.kind != OptionKind::PrivateUrl) continue;
            std::string& value = values_[option.id];
            if (!value.empty()) continue;  // a URL given on the command line
            const std::string& file = secretFiles_[option.id];
            const auto secret = readSecret(file, option.variable.c_str());
            if (!secret) return file;
            value = *secret;
        }
    }
    return {};
}

std::string CatalogueOptions::worded(const CatalogueProblem& found) const {
    const OutputDeclaration& output = *found.output;
    const OutputOption& option = output.option(found.problem.id);
    if (found.problem.kind == OptionProblem::Missing) return output.chooser() + " needs " + given(option);
    // A private URL is not repeated: it may hold a topic that is as good as a password.
    return given(option) + " " + describeOptionProblem(found.problem, option);
}

// The order matters: the syntax check makes sure that each --upload-url holds an equals sign
// before it is split, and the secrets must be in the values before the catalogue looks for missing
// ones. It changes the values, so callers read them afterwards.
std::string CatalogueOptions::problem(const StationRun& run) {
    if (std::string wrong = syntaxProblem(); !wrong.empty()) return wrong;
    for (const auto& id : upload_) values_[id] = onOff(true);
    // Split at the first equals sign, so radmon=URL is stored under radmon-url and any further
    // equals signs stay in the URL.
    for (const auto& given : uploadUrls_) values_[given.substr(0, given.find('=')) + "-url"] = given.substr(given.find('=') + 1);
    if (const std::string file = readSecrets(); !file.empty()) return "cannot read " + file;
    const CatalogueProblem found = firstProblem(values_, run);
    return found.output ? worded(found) : std::string();
}

std::vector<std::string> CatalogueOptions::files() const {
    std::vector<std::string> paths;
    for (const char* id : {"csv", "jsonl"}) {
        if (!optionValue(values_, id).empty()) paths.push_back(optionValue(values_, id));
    }
    return paths;
}

}  // namespace kestrion::cli
