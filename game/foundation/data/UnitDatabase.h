#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Template.h"
#include "game/combat/UnitStatusDisplay.h"
#include "game/foundation/data/UnitData.h"
#include "game/foundation/data/UnitGridData.h"

// Every unit kind by id, the player's combat character and the default formation grid.
struct UnitDatabase {
    std::map<std::string, Engine::AssetRef<UnitData>> map;
    Engine::AssetRef<UnitData> playerData;
    Engine::AssetRef<UnitGridData> gridData;
    Engine::TemplateRef unitDefaultPrefab;
    Engine::TemplateRef unitVisualPrefab;
    Engine::TemplateRef statusPrefab;
    std::map<UnitStatusDisplay::Status, std::string> statusMap;

    // Throws std::out_of_range for an unknown id: authored data is trusted.
    const UnitData& GetUnitData(const std::string& id) const;
    // The empty name when the status has no sprite.
    std::string GetStatusIcon(UnitStatusDisplay::Status status) const;
    Engine::TemplateRef GetDefaultPrefab() const { return unitVisualPrefab; }
    std::vector<std::string> Ids() const;
};
