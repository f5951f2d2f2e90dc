#include "cli/rise_options.h"

#include <cmath>
#include <optional>
#include <string>

namespace kestrion::cli {
namespace {

// "50%" or "50": a rise of at least 1 % and at most 10000 %.
std::optional<double> riseNamed(std::string text) {
    if (!text.empty() && text.back() == '%') text.pop_back();
    try {
        std::size_t used = 0;
        const double percent = std::stod(text, &used);
        // Text left after the number is refused, so "50%%" fails. The negated range also refuses
        // NaN, for which both comparisons are false.
        if (used != text.size() || !(percent >= 1 && percent <= 10000)) return std::nullopt;
        // Kept as a fraction: "50%" gives 0.5.
        return percent / 100;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void addRiseOptions(CLI::App& verb, RiseSettings& settings) {
    verb.add_option_function<std::string>(
            "--rise", [&settings](const std::string& text) { settings.rise = *riseNamed(text); },
            "The rise of the count rate that matters, as a percentage of its baseline (default 50%)")
        ->check([](const std::string& text) {
            return riseNamed(text) ? std::string() : "--rise takes a percentage from 1% to 10000%, e.g. 50%";
        });
    verb.add_option("--false-per-year", settings.falsePerYear,
                    "Rises accepted per year of a steady background, told by chance (default 1)")
        ->check([](const std::string& text) {
            // Not CLI::Range: it lets "nan" through, which every comparison passes.
            double number = 0;
            const bool fits = CLI::detail::lexical_cast(text, number) && std::isfinite(number) && number >= 0.001 &&
                              number <= 100000;
            return fits ? std::string() : "--false-per-year takes a number from 0.001 to 100000";
        });
    verb.add_option("--moved-after", settings.movedAfterHours,
                    "Hours after which a rise that holds is the background moved, and its new baseline (default 6)")
        ->check([](const std::string& text) {
            double number = 0;
            const bool fits = CLI::detail::lexical_cast(text, number) && std::isfinite(number) && number >= 0.5 &&
                              number <= 24 * 365;
            return fits ? std::string() : "--moved-after takes hours from 0.5 to 8760";
        });
}

}  // namespace kestrion::cli
