/*
 * Turns the geometry between listener and source into channel gains and a pitch factor, keeping no
 * state between calls. Pan gives a signed position that PanGains splits into left and right, while
 * distance gain and Doppler are worked out independently of it. toSource points from the listener
 * to the source, which fixes the signs in both direction-based results.
 */
#include "engine/audio/AudioSpatializer.h"

#include <algorithm>

#include "engine/time/AnimationCurve.h"

namespace Engine {

float AudioSpatializer::DistanceGain(AudioRolloffMode mode, float d, float minDistance, float maxDistance,
                                     const AnimationCurve* curve) {
    switch (mode) {
        case AudioRolloffMode::Linear:
            if (d <= minDistance) return 1.0f;
            // The second test keeps a zero or negative span out of the division below. With min 10
            // and max 50, distance 30 gives 20 / 40 = 0.5.
            if (d >= maxDistance || maxDistance <= minDistance) return 0.0f;
            return (maxDistance - d) / (maxDistance - minDistance);
        case AudioRolloffMode::Logarithmic:
            if (d <= minDistance) return 1.0f;
            // maxDistance plays no part in this mode.
            return minDistance / d;
        case AudioRolloffMode::Custom: {
            if (!curve || curve->length() == 0) return 1.0f;
            float t = maxDistance > 0.0f ? d / maxDistance : 1.0f;
            return std::clamp(curve->Evaluate(t), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

float AudioSpatializer::Pan(Vector3 toSource, Vector3 listenerRight, float spread, float spatialBlend) {
    Vector3 dir = toSource.normalized();
    float side = std::clamp(Vector3::Dot(dir, listenerRight.normalized()), -1.0f, 1.0f);
    // Spread 180 centres the sound; 360 makes the factor -1 and swaps the sides.
    return side * (1.0f - spread / 180.0f) * spatialBlend;
}

void AudioSpatializer::PanGains(float pan, float& left, float& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    left = pan > 0.0f ? 1.0f - pan : 1.0f;
    right = pan < 0.0f ? 1.0f + pan : 1.0f;
}

float AudioSpatializer::Doppler(Vector3 toSource, Vector3 sourceVelocity, Vector3 listenerVelocity, float level) {
    Vector3 dir = toSource.normalized();
    if (level <= 0.0f || dir.sqrMagnitude() == 0.0f) return 1.0f;
    // Speeds held below half the speed of sound keep the factor within 1/3 .. 3.
    const float limit = SpeedOfSound * 0.5f;
    float away = std::clamp(Vector3::Dot(sourceVelocity, dir) * level, -limit, limit);
    float toward = std::clamp(Vector3::Dot(listenerVelocity, dir) * level, -limit, limit);
    // A source receding at 34.3 m/s from a still listener, level 1, gives 343 / 377.3, about 0.91.
    return (SpeedOfSound + toward) / (SpeedOfSound + away);
}

} // namespace Engine
