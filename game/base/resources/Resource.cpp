#include "game/base/resources/Resource.h"

#include "game/combat/InstanceInventory.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"

void Resource::Claim(Resource loot, int team, bool save) {
    if (save) {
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
