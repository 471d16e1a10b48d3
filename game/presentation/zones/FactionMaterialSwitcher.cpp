/*
 * Looks up a faction's material and gives the renderer a new instance of it; a faction without an
 * entry leaves the renderer as it is.
 */
#include "game/presentation/zones/FactionMaterialSwitcher.h"

#include "engine/render/Material.h"

#include <memory>

void FactionMaterialSwitcher::RegisterFields(Engine::TypeBinding<FactionMaterialSwitcher>& b) {
    b.Field("factionMaterials", &FactionMaterialSwitcher::factionMaterials);
}

void FactionMaterialSwitcher::Corrupt(Faction faction) {
    auto it = factionMaterials.find(faction);
    if (it == factionMaterials.end()) return;
    // Found on first use and then kept.
    if (!_renderer) _renderer.Reset(GetComponent<Engine::Renderer>());
    if (Engine::Renderer* r = _renderer.Get()) r->SetSharedMaterial(std::make_shared<Engine::Material>(it->second));
}
