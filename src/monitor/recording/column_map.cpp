#include "monitor/recording/column_map.h"

#include <algorithm>

#include "monitor/recording/recorded_columns.h"

namespace kestrion {
namespace {

// The names of a header's columns, each without quotes around it.
std::vector<std::string_view> namesOf(std::string_view line) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        const auto comma = line.find(',', start);
        auto name = line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        names.push_back(name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return names;
}

}  // namespace

ColumnMap::ColumnMap(QuantitySet keep) : keep_(keep) {
    for (std::size_t q = 0; q < kQuantityCount; ++q) {
        if (keep_[q]) keptList_.push_back(q);
    }
    map_.push_back(kTimeColumn);
    for (std::size_t q = 0; q < kQuantityCount; ++q) map_.push_back(static_cast<int>(q));
    findCellsRead();
}

bool ColumnMap::isHeader(std::string_view line) {
    if (line.find("time") == std::string_view::npos) return false;
    const auto names = namesOf(line);
    return std::find(names.begin(), names.end(), "time") != names.end();
}

std::string_view ColumnMap::readHeader(std::string_view line) {
    const auto names = namesOf(line);
    // An empty name (a spreadsheet's empty columns) names no column, so two are no clash.
    for (auto name = names.begin(); name != names.end(); ++name) {
        if (!name->empty() && std::find(names.begin(), name, *name) != name) return *name;
    }
    map_.clear();
    for (const auto name : names) {
        const auto& all = quantities();
        const auto known = std::find_if(all.begin(), all.end(), [&](const QuantityInfo& q) { return q.key == name; });
        map_.push_back(name == "time" ? kTimeColumn : known == all.end() ? kNotOurs : static_cast<int>(known - all.begin()));
    }
    findCellsRead();
    return {};
}

// The cells read: the time and the quantities kept, with the commas up to the last of them.
void ColumnMap::findCellsRead() {
    cellsRead_.clear();
    for (std::size_t column = 0; column < map_.size(); ++column) {
        const int role = map_[column];
        if (role == kTimeColumn || (role != kNotOurs && keep_[role])) cellsRead_.push_back({column, role});
    }
    commas_.resize((cellsRead_.empty() ? 0 : cellsRead_.back().first + 1) + 2 * kGuard);
}

}  // namespace kestrion
