/*
 * Runs a placeholder building whose response depends on the player's level. Once its unlock
 * conditions are met, DoAction shows either the level still needed or, at that level, a sign that
 * also counts as inspecting the building. Inspection sets a tutorial flag that ends the pointer
 * raised at the highest level. Labels and pointer both aim at the building's interaction area, or
 * at this object when there is none.
 */
#include "game/base/areas/ComingSoonBuilding.h"

#include <algorithm>

#include "engine/time/Sequence.h"
#include "engine/time/Tweens.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/Player.h"
#include "game/base/character/PlayerCharacter.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UIPointerManager.h"
#include "game/ui/UIWorld.h"

void ComingSoonBuilding::RegisterFields(Engine::TypeBinding<ComingSoonBuilding>& b) {
    b.Field("unlockConditions", &ComingSoonBuilding::unlockConditions)
        .Field("comingSoonLevel", &ComingSoonBuilding::comingSoonLevel)
        .Field("ritualVfx", &ComingSoonBuilding::ritualVfx);
}

void ComingSoonBuilding::Init(Building* owner) {
    BuildingComponent::Init(owner);
    Refresh();
    CheckTogglePointer();
}

void ComingSoonBuilding::CheckTogglePointer() {
    // Both tests matter: the pointer waits for the highest level and does not return once the
    // player has inspected the building.
    if (!GameUtils::IsMaxLevel() || SaveController::Tutorial().comingSoonInspected) return;
    if (UIPointerManager* pointers = The::UIPointerManager.Get()) pointers->TogglePointer(this, true);
}

bool ComingSoonBuilding::CanDoAction() const {
    // An empty condition list counts as met.
    return std::all_of(unlockConditions.begin(), unlockConditions.end(),
                       [](const UnlockCondition& c) { return c.IsConditionMet(); });
}

void ComingSoonBuilding::Refresh() {
    CheckToggleLockedInteraction();
}

void ComingSoonBuilding::CheckToggleLockedInteraction() {
    // Locks the area only when the conditions are met but the level is too low; in other cases its
    // lock is left as it is.
    if (!CanDoAction() || SaveController::Player().level >= comingSoonLevel) return;
    if (InteractionArea* area = building ? building->GetInteractionArea() : nullptr) area->ToggleLocked(true);
}

bool ComingSoonBuilding::DoAction() {
    if (!CanDoAction()) return false;
    InteractionArea* area = building ? building->GetInteractionArea() : nullptr;
    Engine::Transform* target = area ? &area->transform() : &transform();
    const bool belowLevel = SaveController::Player().level < comingSoonLevel;
    // With a required level of 10, a player at level 7 gets 10 passed to the label. At level 10
    // the call passes -1 instead, and the visit counts as an inspection.
    if (UIWorld* labels = The::UIWorld.Get()) labels->ShowLevelRequirement(target, belowLevel ? comingSoonLevel : -1);
    if (!belowLevel) OnComingSoonInspected();
    return true;
}

void ComingSoonBuilding::OnComingSoonInspected() {
    // Set before the pointer is removed, so a later CheckTogglePointer returns early and does not
    // raise it again.
    SaveController::Tutorial().comingSoonInspected = true;
    if (UIPointerManager* pointers = The::UIPointerManager.Get()) pointers->TogglePointer(this, false);
}

void ComingSoonBuilding::OnBuildingLevelUp(int32_t level) {
    (void)level;
    PlayRitualSequence();
}

void ComingSoonBuilding::PlayRitualSequence() {
    if (ritualVfx) ritualVfx->SetActive(true);
    // The player, character and body are each optional, and the effect object above shows without
    // them.
    if (Player* player = The::Player.Get()) {
        if (PlayerCharacter* character = player->GetCharacter()) {
            if (CharacterBody* body = character->Body()) body->SetTrigger("Cast");
        }
    }
    const BuildingUpgrade* upgrade = building ? building->GetBuildingComponent<BuildingUpgrade>() : nullptr;
    Engine::Tweens::NewSequence().AppendInterval(upgrade ? upgrade->GetUpgradeSequenceDuration() : 0.0f);
}

Engine::Vector3 ComingSoonBuilding::GetPointerTarget() const {
    InteractionArea* area = building ? building->GetInteractionArea() : nullptr;
    // Uses the same fallback as DoAction, so the pointer and the label mark the same spot.
    return area ? area->transform().position() : transform().position();
}

std::string ComingSoonBuilding::GetPointerIcon() const {
    const GameResourcesData* central = The::Resources ? The::Resources->database.get() : nullptr;
    // The icon comes from shared game data; if the data or its entry is missing, the result is an
    // empty string.
    if (!central || !central->buildings) return {};
    const auto& icons = central->buildings->buildingInfoIcon;
    auto it = icons.find(Building::Type::ComingSoon);
    return it == icons.end() ? std::string() : it->second;
}
