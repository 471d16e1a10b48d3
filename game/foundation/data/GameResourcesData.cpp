/*
 * Answers lookups on the central data asset without caching anything. Loot and tools are scanned
 * in authored order and the first match wins, visuals come from a map, and health bars are chosen
 * by the unit's runtime class. A loot template's type is read out of its JSON on each call.
 */
#include "game/foundation/data/GameResourcesData.h"

#include "game/combat/MainBuildingUnit.h"
#include "game/combat/PlayerCharacterUnit.h"

Resource::Type GameResourcesData::LootTypeOf(const Engine::Template& lootTemplate) {
    const nlohmann::json& root = lootTemplate.root();
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return Resource::Type::Unset;
    for (const auto& component : *components) {
        if (component.value("type", "") != "Loot") continue;
        auto fields = component.find("fields");
        // The first "Loot" component decides: if its fields are missing or malformed the answer is
        // Unset, and later components are not tried.
        if (fields == component.end() || !fields->is_object()) return Resource::Type::Unset;
        auto type = fields->find("lootType");
        if (type == fields->end() || !type->is_number_integer()) return Resource::Type::Unset;
        // The file stores the enumerator's number, so renumbering Resource::Type changes what
        // existing loot templates mean.
        return static_cast<Resource::Type>(type->get<int>());
    }
    return Resource::Type::Unset;
}

// Asking for Unset returns the first template whose loot type could not be read, since LootTypeOf
// reports those as Unset too.
Engine::TemplateRef GameResourcesData::GetLoot(Resource::Type lootType) const {
    for (const auto& candidate : loot) {
        if (candidate && LootTypeOf(*candidate) == lootType) return candidate;
    }
    return nullptr;
}

Engine::TemplateRef GameResourcesData::GetResourceVisual(Resource::Type lootType) const {
    auto it = resourceVisualMap.find(lootType);
    return it == resourceVisualMap.end() ? nullptr : it->second;
}

const ToolData* GameResourcesData::GetToolData(ToolType toolType) const {
    for (const auto& tool : tools) {
        if (tool && tool->toolType == toolType) return tool.get();
    }
    return nullptr;
}

Engine::TemplateRef GameResourcesData::GetHealthBarByType(const Unit* unit) const {
    // dynamic_cast on a null pointer gives null, so an empty unit falls through both tests to the
    // unit bar.
    if (dynamic_cast<const PlayerCharacterUnit*>(unit)) return playerHealthBar;
    if (dynamic_cast<const MainBuildingUnit*>(unit)) return cauldronHealthBar;
    return unitHealthBar;
}
