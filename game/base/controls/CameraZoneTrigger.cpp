/*
 * Asks the CameraManager for one bound view on entry and another on exit, reacting only to
 * colliders on the player's layer. No earlier view is remembered, and both switches leave the
 * blend to run at its usual length.
 */
#include "game/base/controls/CameraZoneTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"

void CameraZoneTrigger::RegisterFields(Engine::TypeBinding<CameraZoneTrigger>& b) {
    b.Field("setCameraOnEnter", &CameraZoneTrigger::setCameraOnEnter)
        .Field("setCameraOnExit", &CameraZoneTrigger::setCameraOnExit);
}

void CameraZoneTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (other.layer() == PlayerLayer && The::CameraManager)
        The::CameraManager->SetActiveCamera(setCameraOnEnter, false);
}

void CameraZoneTrigger::OnTriggerExit(Engine::Collider& other) {
    if (other.layer() == PlayerLayer && The::CameraManager)
        The::CameraManager->SetActiveCamera(setCameraOnExit, false);
}
