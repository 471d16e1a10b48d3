#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "game/foundation/data/PerkData.h"

// The perks by id and the ones the perk selection offers.
struct PerkDatabase {
    std::vector<std::string> availablePerks;
    std::map<std::string, Engine::AssetRef<PerkData>> map;

    // Throws std::out_of_range for an unknown id: authored data is trusted.
    const PerkData& GetPerkData(const std::string& perkId) const;
    bool IsPerkAvailable(const std::string& perkId) const;
    static bool IsPerkAvailable(const PerkData& perkData);
    std::vector<std::string> Ids() const;
};
