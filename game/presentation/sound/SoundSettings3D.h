#pragma once

#include "engine/audio/AudioRolloffMode.h"
#include "engine/time/AnimationCurve.h"

// Spatial settings of positional plays. Only the volume curve is applied; the spread and blend
// curves are carried with the asset.
struct SoundSettings3D {
    float dopplerLevel = 1.0f;
    int32_t spread = 0;
    float blend = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Engine::AudioRolloffMode rolloffMode = Engine::AudioRolloffMode::Linear;
    bool useCustomVolumeCurves = false;
    Engine::AnimationCurve volumeCurve = FallingCurve();
    Engine::AnimationCurve spreadCurve = FallingCurve();
    Engine::AnimationCurve spatialBlendCurve = FallingCurve();

    static Engine::AnimationCurve FallingCurve();
};
