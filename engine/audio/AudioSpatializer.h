#pragma once

#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Vector.h"

namespace Engine {

class AnimationCurve;

// The arithmetic of positional sound.
class AudioSpatializer {
public:
    static constexpr float SpeedOfSound = 343.0f;

    // Linear: 1 up to min, then (max - d) / (max - min), 0 beyond max. Logarithmic: 1 up to min,
    // then min / d. Custom: the curve at d / max, clamped to 0..1 (1 without a curve).
    static float DistanceGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                              const AnimationCurve* curve);
    // -1 (left) .. 1 (right): the direction to the source along the listener's right axis, scaled by
    // (1 - spread / 180) and by the spatial blend.
    static float Pan(Vector3 toSource, Vector3 listenerRight, float spread, float spatialBlend);
    // Centre is unity in both channels; panning to one side fades the other.
    static void PanGains(float pan, float& left, float& right);
    // Pitch factor from speeds along the line of sight (velocities in m/s, times the level).
    static float Doppler(Vector3 toSource, Vector3 sourceVelocity, Vector3 listenerVelocity, float level);
};

} // namespace Engine
