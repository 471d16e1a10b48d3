/*
 * Pairs a list of effects with a volume that scales each effect's own volume instead of replacing
 * it.
 */
#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/FieldTraits.h"
#include "game/presentation/sound/SoundEffect.h"

// Effects played together at one volume.
struct SoundGroup {
    std::vector<Engine::AssetRef<SoundEffect>> soundEffects;
    float volume = 1.0f;

    void Play() const;
    void Play3D(Engine::Vector3 position) const;
};
