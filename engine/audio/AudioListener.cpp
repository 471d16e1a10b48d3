/*
 * Keeps the component on the engine's listener list while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"

namespace Engine {

void AudioListener::OnEnable() { AudioEngine::For(world()).AddListener(this); }

void AudioListener::OnDisable() {
    // Only looks the engine up, so disabling never creates one.
    if (auto* engine = world().FindService<AudioEngine>()) engine->RemoveListener(this);
}

} // namespace Engine
