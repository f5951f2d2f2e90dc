#include "exporters/output_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

namespace kestrion {

// Each output's declaration, in the order they open; a new output adds its line here.
OutputDeclaration recordFilesCsv();
OutputDeclaration recordFilesJsonl();
#ifdef KESTRION_NETWORK_OUTPUTS
OutputDeclaration metricsDeclaration();
OutputDeclaration mqttDeclaration();
OutputDeclaration influxDeclaration();
OutputDeclaration radmonDeclaration();
OutputDeclaration gmcmapDeclaration();
OutputDeclaration safecastDeclaration();
OutputDeclaration notifyDeclaration();

const char* const kOutputsLeftOut = "";
static std::vector<OutputDeclaration> networkOutputs() {
    return {metricsDeclaration(), mqttDeclaration(),     influxDeclaration(),  radmonDeclaration(),
            gmcmapDeclaration(),  safecastDeclaration(), notifyDeclaration()};
}
#else
// Debian ships neither libmosquitto nor cpp-httplib's compiled part for MinGW, so a Windows
// cross build without KESTRION_MINGW_DEPS has only the files.
const char* const kOutputsLeftOut = "--listen, --mqtt, --influx, --upload and --notify are not part of this build "
                                    "(no network libraries for it); use the Linux build";
static std::vector<OutputDeclaration> networkOutputs() { return {}; }
#endif

const std::vector<OutputDeclaration>& outputCatalogue() {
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

const std::string& optionValue(const OptionValues& values, const std::string& id) {
    static const std::string none;
    const auto found = values.find(id);
    return found == values.end() ? none : found->second;
}

std::optional<double> optionNumber(const std::string& text) {
    std::string number = text;
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

OptionProblem optionKindProblem(const OutputOption& option, const std::string& value) {
    if (value.empty()) return {};
    switch (option.kind) {
    case OptionKind::Number:
    case OptionKind::Whole: {
        const auto number = optionNumber(value);
        const bool whole = option.kind == OptionKind::Number || (number && *number == std::floor(*number));
        if (!number || !whole || *number < option.low || *number > option.high) {
            return {OptionProblem::OutOfRange, option.id};
        }
        return {};
    }
    case OptionKind::File: {
        std::error_code error;
        if (!std::filesystem::is_regular_file(value, error)) return {OptionProblem::Wrong, option.id, OptionRule::NoSuchFile, value};
        return {};
    }
    default:
        return {};
    }
}

const OutputOption& OutputDeclaration::option(const std::string& optionId) const {
    return *std::find_if(options.begin(), options.end(), [&optionId](const OutputOption& o) { return o.id == optionId; });
}

bool isChosen(const OutputDeclaration& output, const OptionValues& values) {
    return !optionValue(values, output.id()).empty();
}

namespace {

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

std::string describeStartFailure(const StartFailure& failure) {
    switch (failure.kind) {
    case StartFailure::None: return {};
    case StartFailure::Stale: return failure.stale.id + " " + describeOptionProblem(failure.stale, *failure.option);
    case StartFailure::CannotListen:
        return "cannot listen on " + failure.where + " (is another program, or another monitor, listening there?)";
    case StartFailure::CannotOpen: return describeFileError(failure.file);
    }
    return {};
}

}  // namespace kestrion
