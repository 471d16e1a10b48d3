#include "game/foundation/data/PerkDatabase.h"

namespace {
bool NoPerks(const std::string&) {
    return false;
}
} // namespace

std::function<bool(const std::string&)> PerkDatabase::playerHasPerk = NoPerks;

const PerkData& PerkDatabase::GetPerkData(const std::string& perkId) const {
    return *map.at(perkId);
}

bool PerkDatabase::IsPerkAvailable(const std::string& perkId) const {
    if (playerHasPerk(perkId)) return false;
    return IsPerkAvailable(GetPerkData(perkId));
}

bool PerkDatabase::IsPerkAvailable(const PerkData& perkData) {
    for (const PerkRequirement& requirement : perkData.perkRequirements) {
        if (requirement.type == PerkRequirement::Type::Perk && !playerHasPerk(requirement.perkId))
            return false;
        if (requirement.type == PerkRequirement::Type::SkipIfPerk && playerHasPerk(requirement.perkId))
            return false;
    }
    return true;
}

std::vector<std::string> PerkDatabase::Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, data] : map) ids.push_back(id);
    return ids;
}

void PerkDatabase::ResetForTests() {
    playerHasPerk = NoPerks;
}
