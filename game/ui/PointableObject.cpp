/*
 * Reads the position afresh on each call, so a moving transform is followed.
 */
#include "game/ui/PointableObject.h"

Engine::Vector3 PointableObject::GetPointerTarget() const {
    const Engine::Transform* target = _target.Get();
    return target ? target->position() : Engine::Vector3{};
}
