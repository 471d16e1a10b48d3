/*
 * Dresses one cell of the level-up panel from a building type and three flags. The flags alone
 * decide the badges and the icon size, while the sprite and the caption of a newly unlocked
 * building come from the building database reached through The::Resources.
 */
#include "game/ui/UILevelUnlock.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/BuildingDatabase.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"

void UILevelUnlock::RegisterFields(Engine::TypeBinding<UILevelUnlock>& b) {
    b.Field("upgradeArrow", &UILevelUnlock::upgradeArrow)
        .Field("farmIcon", &UILevelUnlock::farmIcon)
        .Field("icon", &UILevelUnlock::icon)
        .Field("text", &UILevelUnlock::text);
}

void UILevelUnlock::Setup(Building::Type type, bool upgrade, bool unitCell, bool farm) {
    if (upgradeArrow) upgradeArrow->SetActive(upgrade);
    if (farmIcon) farmIcon->SetActive(farm);
    const BuildingDatabase* buildings = nullptr;
    // Stays null when the resources or their database are missing; the cell then still gets its
    // badges, icon size and upgrade caption.
    if (The::Resources && The::Resources->database) buildings = The::Resources->database->buildings.get();
    if (icon) {
        // A unit cell gets a 197 by 197 icon, any other cell 160 by 160.
        const float size = unitCell ? UnitIconSize : IconSize;
        Engine::RectTransform::Ensure(icon->gameObject()).SetSizeDelta({size, size});
        if (buildings) {
            auto found = buildings->buildingInfoIcon.find(type);
            if (found != buildings->buildingInfoIcon.end()) icon->sprite = found->second;
        }
    }
    if (!text) return;
    // The upgrade caption needs no database, so it is settled before the null check below.
    if (upgrade) {
        text->SetText("UPGRADE");
        return;
    }
    if (!buildings) return;
    auto found = buildings->buildingInfoId.find(type);
    if (found != buildings->buildingInfoId.end()) text->SetText(found->second);
}
