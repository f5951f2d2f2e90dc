#include "exporters/output_declaration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "monitor/file_path.h"

namespace kestrion {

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
    case OptionKind::Integer: {
        const auto number = optionNumber(value);
        const bool whole = option.kind == OptionKind::Number || (number && *number == std::floor(*number));
        if (!number || !whole || *number < option.low || *number > option.high) {
            return {OptionProblem::OutOfRange, option.id};
        }
        return {};
    }
    case OptionKind::File: {
        std::error_code error;
        if (!std::filesystem::is_regular_file(filePath(value), error)) return {OptionProblem::Wrong, option.id, OptionRule::NoSuchFile, value};
        return {};
    }
    default:
        return {};
    }
}

const OutputOption& OutputDeclaration::option(const std::string& optionId) const {
    return *std::find_if(options.begin(), options.end(), [&optionId](const OutputOption& o) { return o.id == optionId; });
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
