#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "game/foundation/data/AbilityData.h"

// Every ability by id.
struct AbilityDatabase {
    std::map<std::string, Engine::AssetRef<AbilityData>> map;

    // Throws std::out_of_range for an unknown id: authored data is trusted.
    const AbilityData& GetAbility(const std::string& uid) const;
    std::vector<std::string> Ids() const;
};
