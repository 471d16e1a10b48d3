/*
 * Compares the player's saved level with the target level and completes once it is reached. It
 * listens to no event, so the check run by StartObjective decides, and progress in between is
 * borrowed from the experience bar's static value. The portal is looked up anew for each pointer
 * or camera request, so no reference to it is kept.
 */
#include "game/progression/LevelObjective.h"

#include "engine/core/Format.h"
#include "game/base/buildings/BaseManager.h"
#include "game/combat/CombatPortal.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UILevelXpBar.h"

void LevelObjective::CastData() {
    _objectiveData = static_cast<const LevelObjectiveData*>(data.get());
}

bool LevelObjective::LevelReached() const {
    // A level past the target also counts: level 5 meets a target of 3.
    return SaveController::Player().level >= GetTargetLevel();
}

std::string LevelObjective::GetDescription() {
    return Described("WIN BATTLES TO LEVEL UP");
}

float LevelObjective::GetProgress() {
    return _completed ? 1.0f : UILevelXpBar::xpFactor;
}

std::string LevelObjective::GetProgressString() {
    return Engine::Format("{0}/1", {static_cast<int64_t>(LevelReached() ? 1 : 0)});
}

void LevelObjective::CheckObjectiveCompleted() {
    if (LevelReached()) CompleteObjective();
}

CombatPortal* LevelObjective::FindPortal() const {
    if (!The::BaseManager) return nullptr;
    const auto portals = The::BaseManager->GetComponentsInChildren<CombatPortal>(false);
    // Without a portal the null goes into the handle, which then reads as empty.
    return portals.empty() ? nullptr : portals.front();
}

RevealTarget LevelObjective::GetCameraRevealObject() {
    return RevealTarget::Scene(FindPortal());
}

PointableTarget LevelObjective::GetPointable() {
    return PointableTarget::Scene(FindPortal());
}
