#include "monitor/recording/cell_number.h"

#include <charconv>

namespace kestrion {

double digitsOverFifteen(std::string_view cell, bool negative) {
    const char* const end = cell.data() + cell.size();
    double value = 0;
    const char* begin = cell.data() + (cell[0] == '+' ? 1 : 0);
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (stop != end) return kNoCellNumber;
    // Out of range with no whole part: a digit after hundreds of zeros, nearest to zero.
    if (error == std::errc::result_out_of_range) {
        const auto whole = std::string_view(begin, static_cast<std::size_t>(end - begin)).substr(negative ? 1 : 0);
        return whole.substr(0, whole.find('.')).find_first_not_of('0') == std::string_view::npos ? 0.0
                                                                                                : kNoCellNumber;
    }
    if (error != std::errc()) return kNoCellNumber;
    return value;
}

}  // namespace kestrion
