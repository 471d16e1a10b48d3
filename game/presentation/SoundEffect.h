#pragma once

#include "engine/core/Vector.h"

// A sound asset with its clips and playback rules. Filled in by its own issue.
struct SoundEffect {
    void Play() const {}
    // Filled in by its own issue.
    void Play3D(Engine::Vector3 position, float volumeMultiplier = 1.0f) const {
        (void)position;
        (void)volumeMultiplier;
    }
};
