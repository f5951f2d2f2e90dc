#include "exporters/output_catalogue.h"

#ifdef KESTRION_NETWORK_OUTPUTS
#include "exporters/network_outputs.h"
#endif

#include <algorithm>

#include "exporters/network_choosers.h"

namespace kestrion {

// The record files' declarations; the network outputs follow, in their folders' order.
OutputDeclaration recordFilesCsv();
OutputDeclaration recordFilesJsonl();
#ifdef KESTRION_NETWORK_OUTPUTS
const char* const kOutputsLeftOut = "";
#else
// Debian ships neither libmosquitto nor cpp-httplib's compiled part for MinGW, so a Windows
// cross build without KESTRION_MINGW_DEPS has only the files.
const char* const kOutputsLeftOut = KESTRION_NETWORK_CHOOSERS " are not part of this build "
                                    "(no network libraries for it); use the Linux build";
static std::vector<OutputDeclaration> networkOutputs() { return {}; }
#endif

const std::vector<OutputDeclaration>& outputCatalogue() {
    // Built once, on the first call, and not changed afterwards. catalogueOptions and firstProblem
    // hand out pointers into this vector, so it must not grow or be rebuilt later.
    static const std::vector<OutputDeclaration> outputs = [] {
        std::vector<OutputDeclaration> all = {recordFilesCsv(), recordFilesJsonl()};
        for (auto& output : networkOutputs()) all.push_back(std::move(output));
        return all;
    }();
    return outputs;
}

std::vector<const OutputOption*> catalogueOptions() {
    std::vector<const OutputOption*> options;
    for (const auto& output : outputCatalogue()) {
        for (const auto& option : output.options) {
            const auto same = [&](const OutputOption* o) { return o->id == option.id; };
            // When outputs share an id, the first declaration gives the help, range and fallback
            // shown for it. problemOf still checks the value against each chosen output's own
            // declaration.
            if (std::none_of(options.begin(), options.end(), same)) options.push_back(&option);
        }
    }
    return options;
}

OptionValues fallbackValues() {
    OptionValues values;
    for (const OutputOption* option : catalogueOptions()) values[option->id] = option->fallback;
    return values;
}

bool isChosen(const OutputDeclaration& output, const OptionValues& values) {
    return !optionValue(values, output.id()).empty();
}

namespace {

// Missing options come first, then each value's kind and range, and the output's own check last,
// so that check sees only values that passed the first two.
OptionProblem problemOf(const OutputDeclaration& output, const OptionValues& values, const StationRun& run) {
    for (const auto& option : output.options) {
        if (option.needed && optionValue(values, option.id).empty()) return {OptionProblem::Missing, option.id, {}};
    }
    for (const auto& option : output.options) {
        if (auto problem = optionKindProblem(option, optionValue(values, option.id))) return problem;
    }
    return output.check(values, run);
}

}  // namespace

CatalogueProblem firstProblem(const OptionValues& values, const StationRun& run) {
    for (const auto& output : outputCatalogue()) {
        if (!isChosen(output, values)) continue;
        if (auto problem = problemOf(output, values, run)) return {&output, problem};
    }
    return {};
}

std::vector<OpenedOutput> openChosen(const OptionValues& values, const StationRun& run,
                                     const std::function<Tell(const std::string& name)>& tellFor) {
    std::vector<OpenedOutput> opened;
    for (const auto& output : outputCatalogue()) {
        if (!isChosen(output, values)) continue;
        // Saved choices may have gone stale since they were checked (a CA file moved).
        if (const auto problem = problemOf(output, values, run)) {
            opened.push_back({output.name, nullptr, {.kind = StartFailure::Stale, .stale = problem, .option = &output.option(problem.id)}});
        } else {
            opened.push_back(output.open(values, run, tellFor(output.name)));
        }
    }
    return opened;
}

}  // namespace kestrion
