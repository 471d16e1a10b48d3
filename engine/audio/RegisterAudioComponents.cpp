/*
 * Adds both audio component types to the caller's registry, each under its class name as a string.
 */
#include "engine/audio/RegisterAudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

} // namespace Engine
