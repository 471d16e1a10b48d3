/*
 * Answers lookups in the unit maps; an unknown unit id throws, while a status without an entry
 * gives an empty name.
 */
#include "game/foundation/data/UnitDatabase.h"

const UnitData& UnitDatabase::GetUnitData(const std::string& id) const {
    return *map.at(id);
}

std::string UnitDatabase::GetStatusIcon(UnitStatusDisplay::Status status) const {
    auto it = statusMap.find(status);
    return it == statusMap.end() ? std::string() : it->second;
}

std::vector<std::string> UnitDatabase::Ids() const {
    std::vector<std::string> ids;
    // The map is ordered, so the ids come out sorted.
    for (const auto& [id, data] : map) ids.push_back(id);
    return ids;
}
