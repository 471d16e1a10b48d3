/*
 * Credits a claimed resource to one of two inventories and turns types and amounts into text.
 */
#include "game/base/resources/Resource.h"

#include "game/combat/InstanceInventory.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"

void Resource::Claim(Resource loot, int team, bool save) {
    if (save) {
        // This path passes no team, so `team` matters only for the per-battle counters below.
        SaveController::Inventory().AddResource(loot.type, loot.amount);
    } else {
        InstanceInventory::AddResource(team, loot.type, loot.amount);
    }
}

std::string Resource::ToRewardString() const {
    const std::string icon = GameResources::GetResourceIconName(type);
    if (icon.empty()) return std::to_string(amount);
    return std::to_string(amount) + GameUtils::ToIconText(icon, 0);
}

std::string Resource::TypeName(Type type) {
    switch (type) {
    case Type::Unset: return "Unset";
    case Type::Bone: return "Bone";
    case Type::Gold: return "Gold";
    case Type::Wood: return "Wood";
    case Type::Stone: return "Stone";
    case Type::Pumpkin: return "Pumpkin";
    case Type::Mushroom: return "Mushroom";
    case Type::Flames: return "Flames";
    case Type::Roast: return "Roast";
    case Type::Chicken: return "Chicken";
    case Type::Pig: return "Pig";
    case Type::Sheep: return "Sheep";
    }
    // Reached only by values without a case, so 50 gives "50". With no default label, a compiler
    // that warns about unhandled enumerators can point out a newly added type.
    return std::to_string(static_cast<int>(type));
}
