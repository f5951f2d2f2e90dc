#include "monitor/output_words.h"

#include <algorithm>

namespace kestrion {
namespace {

std::string factValue(std::string_view name, const Facts& facts) {
    const auto colon = name.find(':');
    const std::string_view key = name.substr(0, colon);
    const auto found = std::find_if(facts.begin(), facts.end(), [key](const auto& fact) { return fact.first == key; });
    if (found == facts.end()) {  // appended piece by piece: GCC 12 warns wrongly of an overlap in "{" + name
        std::string unknown = "{";
        unknown.append(name).append("}");
        return unknown;
    }
    if (colon == std::string_view::npos) return found->second;
    // {count:one:many}
    const std::string_view forms = name.substr(colon + 1);
    const auto second = forms.find(':');
    const bool one = found->second == "1";
    std::string told = found->second;
    told.append(" ").append(one ? forms.substr(0, second) : forms.substr(second == std::string_view::npos ? 0 : second + 1));
    return told;
}

}  // namespace

std::string filled(std::string_view pattern, const Facts& facts) {
    std::string out;
    while (!pattern.empty()) {
        const auto open = pattern.find('{');
        const auto close = pattern.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        out += pattern.substr(0, open);
        out += factValue(pattern.substr(open + 1, close - open - 1), facts);
        pattern.remove_prefix(close + 1);
    }
    out += pattern;
    return out;
}

}  // namespace kestrion
