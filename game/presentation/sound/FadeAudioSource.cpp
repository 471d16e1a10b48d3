/*
 * Moves a source's volume in a straight line to the target, one step per frame, and ends early if
 * the source goes away.
 */
#include "game/presentation/sound/FadeAudioSource.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Time.h"

Engine::Routine FadeAudioSource::StartFade(Engine::AudioSource* audioSource, float duration, float targetVolume) {
    Engine::Ref<Engine::AudioSource> source(audioSource);
    if (!source) co_return;
    const float start = source->volume();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        // The source may be destroyed during the wait, so it is tested again before each step.
        if (!source) co_return;
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        source->SetVolume(t >= 1.0f ? targetVolume : start + t * (targetVolume - start));
        co_await Engine::NextFrame();
    }
}
