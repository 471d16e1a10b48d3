/*
 * Moves its own transform towards the character plus an offset, a fraction of the remaining way
 * per LateUpdate. Start picks the target and the centre of the sideways band once, so the
 * character must exist by then; without one the camera stays still.
 */
#include "game/base/controls/ConstrainedCameraFollow.h"

#include "engine/core/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/base/character/Player.h"
#include "game/foundation/core/The.h"

using Engine::Mathf;
using Engine::Vector3;

void ConstrainedCameraFollow::RegisterFields(Engine::TypeBinding<ConstrainedCameraFollow>& b) {
    b.Field("followSpeed", &ConstrainedCameraFollow::followSpeed)
        .Field("offset", &ConstrainedCameraFollow::offset)
        .Field("camXPosMinMax", &ConstrainedCameraFollow::camXPosMinMax);
}

void ConstrainedCameraFollow::Start() {
    PlayerCharacter* character = The::Player ? The::Player->GetCharacter() : nullptr;
    _target = character ? &character->transform() : nullptr;
    if (_target) _camXPos = _target->position().x + offset.x;
}

void ConstrainedCameraFollow::LateUpdate() {
    if (!_target) return;
    const Vector3 target = _target->position();
    // With a start x of 2 and limits of 3 and 4, x stays between -1 and 6; height and depth are
    // not limited.
    const Vector3 desired(
        Mathf::Clamp(target.x + offset.x, _camXPos - camXPosMinMax.x, _camXPos + camXPosMinMax.y),
        target.y + offset.y, target.z + offset.z);
    const Vector3 position = transform().position();
    // The upper limit stops a long frame from overshooting: 0.5 seconds at speed 4 would give 2,
    // twice the distance.
    const float t = Mathf::Clamp(Engine::Time::deltaTime() * followSpeed, 0.0f, 1.0f);
    transform().SetPosition(position + (desired - position) * t);
}
