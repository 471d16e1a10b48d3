/*
 * Plays the assigned effect at the object's current world position whenever the component is
 * enabled; an unset effect is silent.
 */
#include "game/presentation/sound/ProjectileSound.h"

#include "engine/scene/Transform.h"

void ProjectileSound::RegisterFields(Engine::TypeBinding<ProjectileSound>& b) {
    b.Field("projectileBorn", &ProjectileSound::projectileBorn);
}

void ProjectileSound::OnEnable() {
    if (projectileBorn) projectileBorn->Play3D(transform().position(), 1.0f);
}
