/*
 * Closes the popup when the player stays; when the player leaves, stores the base, then the save,
 * and only then quits.
 */
#include "game/ui/UIExitPopup.h"

#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/buildings/BaseManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"

void UIExitPopup::RegisterFields(Engine::TypeBinding<UIExitPopup>& b) {
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Method("OnStay", &UIExitPopup::OnStay).Method("OnExit", &UIExitPopup::OnExit);
}

void UIExitPopup::OnStay() {
    Hide(true);
}

void UIExitPopup::OnExit() {
    // Without a base manager this step is skipped, and the save and quit still follow.
    if (The::BaseManager) The::BaseManager->SaveBase();
    SaveController::Save(true);
    Engine::Application::Quit();
}
