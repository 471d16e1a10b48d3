/*
 * Describes a perk as plain data: its texts and icons, the conditions for offering it and the
 * rewards it carries. Requirements and rewards are tagged records.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/combat/Effect.h"

struct PerkRequirement {
    enum class Type : int32_t { Perk = 0, PlayerLevel = 1, Research = 2, SkipIfPerk = 3 };

    // For Perk and SkipIfPerk the availability check reads perkId: the first needs the player to
    // hold that perk, the second needs him not to.
    Type type = Type::Perk;
    int32_t playerLevel = 0;
    std::string perkId;
    std::string researchId;
};

struct PerkReward {
    enum class Type : int32_t { Passive = 0, Ability = 1, RemoveAbility = 2, GlobalPassive = 3, General = 4 };

    Type type = Type::Passive;
    std::string abilityId;
    std::string remove;
    Effect passive;
};

// One perk of the perk selection.
struct PerkData {
    enum class Group : int32_t { Health = 0, Attack = 1, Units = 2, Buildings = 3 };

    std::string title;
    std::string description;
    Group group = Group::Health;
    std::string icon;
    std::string secondaryIcon;
    std::vector<PerkRequirement> perkRequirements;
    std::vector<PerkReward> rewards;
};
