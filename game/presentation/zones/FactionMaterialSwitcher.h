/*
 * Declares a component that maps factions to material names and applies one on request.
 */
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/presentation/zones/Faction.h"

#include <map>
#include <string>

// Gives its renderer the material of a faction.
class FactionMaterialSwitcher : public Engine::Component {
public:
    std::map<Faction, std::string> factionMaterials;
    // If unset, filled by the first Corrupt call that finds an entry for its faction.
    Engine::Ref<Engine::Renderer> _renderer;

    static void RegisterFields(Engine::TypeBinding<FactionMaterialSwitcher>& b);

    void Corrupt(Faction faction);
};
