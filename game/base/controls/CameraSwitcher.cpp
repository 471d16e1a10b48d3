/*
 * Sets one view when a collider on the player's layer enters the trigger and another when it
 * leaves. The exit view is the bound one, not the view that was active before entering, so leaving
 * one of two overlapping zones applies its exit view.
 */
#include "game/base/controls/CameraSwitcher.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"

void CameraSwitcher::RegisterFields(Engine::TypeBinding<CameraSwitcher>& b) {
    b.Field("cameraOnEnter", &CameraSwitcher::cameraOnEnter)
        .Field("cameraOnExit", &CameraSwitcher::cameraOnExit);
}

void CameraSwitcher::OnTriggerEnter(Engine::Collider& other) {
    if (other.layer() == PlayerLayer && The::CameraManager)
        The::CameraManager->SetActiveCamera(cameraOnEnter, false);
}

void CameraSwitcher::OnTriggerExit(Engine::Collider& other) {
    if (other.layer() == PlayerLayer && The::CameraManager)
        The::CameraManager->SetActiveCamera(cameraOnExit, false);
}
