/*
 * Finds abilities by id and lists the ids in the map's sorted order.
 */
#include "game/foundation/data/AbilityDatabase.h"

const AbilityData& AbilityDatabase::GetAbility(const std::string& uid) const {
    return *map.at(uid);
}

std::vector<std::string> AbilityDatabase::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, data] : map) ids.push_back(id);
    return ids;
}
