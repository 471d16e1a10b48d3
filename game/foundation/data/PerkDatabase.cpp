/*
 * Looks perks up by id and decides whether one can be offered to the current player. The check by
 * id rules out a perk already held, then passes the record to the static overload, which goes
 * through its requirements.
 */
#include "game/foundation/data/PerkDatabase.h"

#include "game/base/character/Player.h"
#include "game/foundation/core/The.h"

namespace {
// Availability is judged against the scene's player itself; without one nobody holds a perk.
bool PlayerHasPerk(const std::string& perkId) {
    return The::Player && The::Player->HasPerk(perkId);
}
} // namespace

const PerkData& PerkDatabase::GetPerkData(const std::string& perkId) const {
    return *map.at(perkId);
}

bool PerkDatabase::IsPerkAvailable(const std::string& perkId) const {
    // This comes before the lookup, so a held id returns false without touching the map.
    if (PlayerHasPerk(perkId)) return false;
    return IsPerkAvailable(GetPerkData(perkId));
}

bool PerkDatabase::IsPerkAvailable(const PerkData& perkData) {
    for (const PerkRequirement& requirement : perkData.perkRequirements) {
        if (requirement.type == PerkRequirement::Type::Perk && !PlayerHasPerk(requirement.perkId))
            return false;
        if (requirement.type == PerkRequirement::Type::SkipIfPerk && PlayerHasPerk(requirement.perkId))
            return false;
    }
    // A perk without requirements gets here at once and is available.
    return true;
}

std::vector<std::string> PerkDatabase::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, data] : map) ids.push_back(id);
    return ids;
}
