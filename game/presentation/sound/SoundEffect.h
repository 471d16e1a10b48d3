#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Vector.h"
#include "engine/scene/FieldTraits.h"
#include "game/presentation/sound/SoundSettings3D.h"

namespace Engine {
class AudioSource;
}

// A designer-authored sound: its clips, how it picks among them, volume and pitch, a retrigger
// guard on the unscaled clock and a rule for too many copies at once. The loaded asset is shared by
// every caller, so its play state is shared too (and kept in mutable fields of the const asset).
struct SoundEffect {
    enum class Mode { Random = 0, RandomNonLast = 1, SequentialAutoReset = 2 };
    enum class ConcurrentLimit { None = 0, DontPlay = 1, RestartOldest = 2 };

    // The asset's name, for messages.
    std::string name;
    bool disabledMuted = false;
    Engine::AudioMixerGroupRef mixerAttach;
    float volume = 1.0f;
    bool loop = false;
    float minDelay = 0.0f;
    ConcurrentLimit concurrentLimit = ConcurrentLimit::None;
    int32_t maxConcurrentSounds = 1;
    float sequentialResetTime = 1.0f;
    Mode mode = Mode::Random;
    std::vector<Engine::AudioClipRef> clips;
    bool pitchRange = false;
    float pitch = 1.0f;
    Engine::Vector2 pitchSlider{1.0f, 1.0f};
    bool playDelayed = false;
    Engine::Vector2 playDelayedSlider{1.0f, 1.0f};
    int32_t priority = 128;
    Engine::AssetRef<SoundSettings3D> soundSettings3D;
    mutable int32_t lastIndex = -1;
    mutable float nextResetTime = 0.0f;
    mutable float lastPlayTime = 0.0f;

    virtual ~SoundEffect() = default;

    // Plays flat; the source that plays, or null when refused.
    virtual Engine::AudioSource* Play(float volumeMultiplier = 1.0f) const;
    // Plays at a world position.
    virtual void Play3D(Engine::Vector3 position, float volumeMultiplier = 1.0f) const;
    // Stops every playing source the audio manager has given this effect.
    void StopAll() const;

private:
    int32_t PickClipIndex(float now) const;
    float PickPitch() const;
    void Start(Engine::AudioSource& source) const;
};
