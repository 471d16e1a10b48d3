/*
 * Turns a shared effect asset into a playing source: unless the call is refused, a source borrowed
 * from AudioManager gets a clip, volume and pitch and starts at once or after a random delay. Clip
 * choice and the retrigger guard rest on lastIndex, nextResetTime and lastPlayTime, so one
 * caller's play changes what the next caller gets. Both play methods store the index they used,
 * which PickClipIndex reads on the following pick. Without an AudioManager nothing plays.
 */
#include "game/presentation/sound/SoundEffect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/presentation/sound/AudioManager.h"

namespace {

using TavrelAudio::AudioManager;

float Now() { return Engine::Time::unscaledTime(); }

float SoundVolume() { return AudioManager::Instance ? AudioManager::Instance->soundVolume : 1.0f; }

}  // namespace

// Chooses by mode but leaves storing lastIndex to the caller; only the sequential mode changes
// state here.
int32_t SoundEffect::PickClipIndex(float now) const {
    const int32_t count = static_cast<int32_t>(clips.size());
    int32_t index = Engine::Random::Range(0, count);
    switch (mode) {
    case Mode::SequentialAutoReset: {
        int32_t candidate;
        // A pause that reaches the deadline restarts the sequence at the first clip.
        if (now >= nextResetTime) {
            lastIndex = -1;
            candidate = 0;
        } else {
            candidate = lastIndex + 1;
        }
        // Each pick moves the deadline on, so the sequence continues for as long as picks come
        // closer together than sequentialResetTime.
        nextResetTime = now + sequentialResetTime;
        // The sequence stays on its last clip instead of wrapping. With three clips and a reset
        // time of 1, picks at 10.0, 10.5, 11.0 and 11.5 give 0, 1, 2 and 2, and a pick at 13.0
        // gives 0 again.
        index = std::min(candidate, count - 1);
        break;
    }
    // Draws again until the clip differs from the last one; with a single clip that could never
    // happen, so the count test keeps the loop from running forever.
    case Mode::RandomNonLast:
        while (count > 1 && index == lastIndex) index = Engine::Random::Range(0, count);
        break;
    case Mode::Random:
        break;
    }
    return index;
}

// Only the fixed pitch is clamped, so 5 becomes 3, while a range is used exactly as authored.
float SoundEffect::PickPitch() const {
    if (pitchRange) return Engine::Random::Range(pitchSlider.x, pitchSlider.y);
    return std::clamp(pitch, -3.0f, 3.0f);
}

void SoundEffect::Start(Engine::AudioSource& source) const {
    if (playDelayed) source.PlayDelayed(Engine::Random::Range(playDelayedSlider.x, playDelayedSlider.y));
    else source.Play();
}

Engine::AudioSource* SoundEffect::Play(float volumeMultiplier) const {
    const float now = Now();
    int32_t index = PickClipIndex(now);
    if (disabledMuted) volumeMultiplier = 0.0f;
    if (clips.empty()) {
        Engine::Log::Warning("Sound", "Trying to play sound effect " + name + ", but no clips are assigned");
        return nullptr;
    }
    // With a last play at 10.0 and a minDelay of 0.25, a call at 10.125 is refused and one at
    // 10.25 passes.
    if (now < lastPlayTime + minDelay) return nullptr;
    lastPlayTime = now;
    AudioManager* manager = AudioManager::Instance.Get();
    if (!manager) return nullptr;
    if (concurrentLimit == ConcurrentLimit::DontPlay && !manager->IsBelowConcurrentLimit(*this)) return nullptr;
    index = std::min(index, static_cast<int32_t>(clips.size()) - 1);
    lastIndex = index;
    Engine::AudioSource* source = manager->GetFreeAudioSource(*this);
    // A restart request that finds no source of this effect plays nothing.
    if (!source) return nullptr;
    source->SetPriority(priority);
    source->transform().SetLocalPosition(Engine::Vector3::zero());
    source->SetClip(clips[static_cast<size_t>(index)]);
    // The three factors multiply: a volume of 0.8 with sound on and a multiplier of 0.5 gives 0.4.
    // With sound off the source still plays, at zero volume.
    source->SetVolume(volume * SoundVolume() * volumeMultiplier);
    source->SetOutputAudioMixerGroup(mixerAttach);
    source->SetPitch(PickPitch());
    Start(*source);
    return source;
}

void SoundEffect::Play3D(Engine::Vector3 position, float volumeMultiplier) const {
    AudioManager* manager = AudioManager::Instance.Get();
    if (!manager) return;
    Engine::AudioSource* source = manager->GetFreeAudioSource3D(*this);
    if (!source) return;
    // A muted effect silences the source it was given and starts nothing.
    if (disabledMuted) {
        source->SetVolume(0.0f);
        return;
    }
    if (clips.empty()) {
        Engine::Log::Info("Sound", "Trying to play sound effect " + name + ", but no clips are assigned");
        return;
    }
    const float now = Now();
    if (now < lastPlayTime + minDelay) return;
    if (concurrentLimit == ConcurrentLimit::DontPlay && !manager->IsBelowConcurrentLimit(*this)) return;
    // Written only after both refusals, so a positional play turned away by the limit does not
    // restart the delay.
    lastPlayTime = now;
    const int32_t index = std::min(PickClipIndex(now), static_cast<int32_t>(clips.size()) - 1);
    lastIndex = index;
    source->SetOutputAudioMixerGroup(mixerAttach);
    source->SetPriority(priority);
    source->transform().SetPosition(position);
    source->SetClip(clips[static_cast<size_t>(index)]);
    source->SetVolume(volume * SoundVolume() * volumeMultiplier);
    source->SetPitch(PickPitch());
    source->SetLoop(loop);
    if (const SoundSettings3D* settings = soundSettings3D.get()) {
        source->SetDopplerLevel(settings->dopplerLevel);
        source->SetRolloffMode(settings->rolloffMode);
        source->SetSpread(static_cast<float>(settings->spread));
        source->SetSpatialBlend(settings->blend);
        source->SetMinDistance(settings->minDistance);
        source->SetMaxDistance(settings->maxDistance);
        if (settings->useCustomVolumeCurves) {
            // Replaces the rolloff mode set above, because the authored curve goes with the custom
            // mode.
            source->SetRolloffMode(Engine::AudioRolloffMode::Custom);
            source->SetCustomCurve(Engine::AudioSourceCurveType::CustomRolloff, settings->volumeCurve);
        }
    } else {
        // Pooled sources keep the settings of their previous effect, so an effect without its own
        // settings must write every one of these values again.
        source->SetDopplerLevel(1.0f);
        source->SetRolloffMode(Engine::AudioRolloffMode::Linear);
        source->SetSpread(180.0f);
        source->SetSpatialBlend(1.0f);
        source->SetMinDistance(1.0f);
        source->SetMaxDistance(500.0f);
    }
    Start(*source);
}

void SoundEffect::StopAll() const {
    if (AudioManager* manager = AudioManager::Instance.Get()) manager->StopAllSourcesOfEffect(*this);
}
