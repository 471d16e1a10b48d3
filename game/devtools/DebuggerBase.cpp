#include "game/devtools/DebuggerBase.h"

#include "game/base/buildings/BaseManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/Objective.h"
#include "game/progression/ObjectiveController.h"

bool DebuggerBase::skipAds = false;
bool DebuggerBase::forceNoAds = false;

void DebuggerBase::ResetForTests() {
    skipAds = false;
    forceNoAds = false;
}

void DebuggerBase::CreateDebugUI() {
    // Filled in by its own issue.
}

bool DebuggerBase::HandleKeyPresses() {
    using Engine::KeyCode;
    if (!AcceptKeyPresses()) return false;
    if (ShiftKeyDown(KeyCode::R)) RestartSaving();
    if (KeyDown(KeyCode::R)) AddHundredOfEveryResource();
    if (KeyDown(KeyCode::O) && The::ObjectiveController) {
        if (Objective* objective = The::ObjectiveController->GetCurrentObjective()) objective->DebugComplete();
    }
    return true;
}

void DebuggerBase::RestartSaving() {
    if (The::BaseManager) The::BaseManager->SaveBase();
    GameUtils::RestartScene(true);
}

void DebuggerBase::AddHundredOfEveryResource() {
    // Types without a counter (the animals) are ignored by the inventory itself.
    for (auto type : {Resource::Type::Unset, Resource::Type::Bone, Resource::Type::Gold, Resource::Type::Wood,
                      Resource::Type::Stone, Resource::Type::Pumpkin, Resource::Type::Mushroom,
                      Resource::Type::Flames, Resource::Type::Roast, Resource::Type::Chicken,
                      Resource::Type::Pig, Resource::Type::Sheep})
        SaveController::Inventory().AddResource(type, 100);
}
