#pragma once
// Per-level tables are indexed by the level number; a number the table does not
// cover reads as the fallback instead of running off the end.
#include <vector>

namespace game {

template <class T>
T table_entry(const std::vector<T>& table, int index, T fallback = T{}) {
    if (index < 0 || index >= static_cast<int>(table.size())) return fallback;
    return table[static_cast<std::size_t>(index)];
}

template <class T>
bool has_entry(const std::vector<T>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size());
}

}  // namespace game
