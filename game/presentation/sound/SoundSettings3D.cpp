/*
 * Builds the default curve, which falls from 1 at time 0 to 0 at time 1.
 */
#include "game/presentation/sound/SoundSettings3D.h"

Engine::AnimationCurve SoundSettings3D::FallingCurve() {
    return Engine::AnimationCurve({Engine::Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Engine::Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
}
