/*
 * Routes the enable and disable callbacks through one helper, which plays the matching effect
 * either at the object's position or flat.
 */
#include "game/presentation/sound/SoundOnEnableDisable.h"

#include "engine/scene/Transform.h"

void SoundOnEnableDisable::RegisterFields(Engine::TypeBinding<SoundOnEnableDisable>& b) {
    b.Field("onEnable", &SoundOnEnableDisable::onEnable)
        .Field("onDisable", &SoundOnEnableDisable::onDisable)
        .Field("is3D", &SoundOnEnableDisable::is3D);
}

void SoundOnEnableDisable::OnEnable() { PlayEffect(onEnable); }

void SoundOnEnableDisable::OnDisable() { PlayEffect(onDisable); }

// An unset effect is skipped, so an object may have a sound for just one of the two events.
void SoundOnEnableDisable::PlayEffect(const Engine::AssetRef<SoundEffect>& effect) const {
    if (!effect) return;
    if (is3D) effect->Play3D(transform().position(), 1.0f);
    else effect->Play(1.0f);
}
