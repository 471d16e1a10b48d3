/*
 * Sets the world rotation to targetRotation, read as Euler angles, in every LateUpdate, so turns
 * made during Update do not last.
 */
#include "game/presentation/effects/FixedRotation.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/ComponentRegistry.h"

void FixedRotation::RegisterFields(Engine::TypeBinding<FixedRotation>& b) {
    b.Field("targetRotation", &FixedRotation::targetRotation);
}

void FixedRotation::LateUpdate() { transform().SetRotation(Engine::Quaternion::Euler(targetRotation)); }
