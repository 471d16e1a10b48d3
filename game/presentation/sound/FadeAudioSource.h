#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/time/Routine.h"

// A volume fade of one source over game time.
class FadeAudioSource {
public:
    // From the source's current volume to `targetVolume` over `duration` seconds; the first step is
    // taken when the routine starts, the last sets the target exactly. Start it on an owner, e.g.
    // Engine::StartCoroutine(source, FadeAudioSource::StartFade(&source, 1.0f, 0.0f)).
    static Engine::Routine StartFade(Engine::AudioSource* audioSource, float duration, float targetVolume);
};
