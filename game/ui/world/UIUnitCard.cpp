/*
 * Fills a card from the unit database, looking the unit up by id. The card stays as it was when
 * the game resources or their unit table are missing.
 */
#include "game/ui/world/UIUnitCard.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/UnitDatabase.h"

void UIUnitCard::RegisterFields(Engine::TypeBinding<UIUnitCard>& b) {
    b.Field("unitIcon", &UIUnitCard::unitIcon).Field("glow", &UIUnitCard::glow).Field("unitName", &UIUnitCard::unitName);
}

void UIUnitCard::Setup(const std::string& unitId, bool includeGlow) {
    (void)includeGlow;
    const GameResourcesData* data = The::Resources ? The::Resources->database.get() : nullptr;
    if (!data || !data->units) return;
    const UnitData& unit = data->units->GetUnitData(unitId);
    if (unitIcon) unitIcon->sprite = unit.icon;
    std::string name = unit.unitName;
    // Works on a copy, so the database keeps its spelling; the unsigned char matters because
    // toupper is undefined for most negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (unitName) unitName->SetText(name);
}
