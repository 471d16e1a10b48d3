#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCommand.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/AnimationCurve.h"

namespace Engine {

class AudioEngine;
struct VoiceStatus;

// Plays a clip, flat (spatialBlend 0) or from its object's world position, taken each frame.
//
// - isPlaying is true from Play, PlayDelayed or PlayScheduled (a pending start included) until the
//   voice ends: the clip's end without loop, the scheduled end, Stop, a new clip, or the source being
//   disabled or destroyed. Play and Stop show at once; position and natural ends come back from the
//   last finished mixing block.
// - Scheduling is sample-exact: a start at DSP time t sounds from output frame round(t x rate); a
//   scheduled end at t stops before that frame; a time already past starts at the next mixed frame.
// - timeSamples set while stopped is where the next play starts; Stop rewinds to 0. A negative pitch
//   plays backwards, from the clip's end when no position was set.
// - Resampling is linear at clip rate / output rate x pitch x doppler; loops wrap without a gap.
// - Gain: volume x (distance gain blended with 1 by spatialBlend) x the group chain. Pan comes from
//   the listener's right axis, scaled by (1 - spread / 180) and spatialBlend; the centre is unity.
// - Past the real-voice budget the highest priority numbers (then the quietest) go silent while
//   their time runs on.
// - Values that are not finite (volume, pitch, position, ...) are refused with one warning per
//   source and the old value kept.
class AudioSource : public Component {
public:
    static void RegisterFields(TypeBinding<AudioSource>& b);

    const AudioClipRef& clip() const { return _clip; }
    // A different clip stops the source.
    void SetClip(AudioClipRef clip);
    float volume() const { return _volume; }
    // 0..1.
    void SetVolume(float value);
    float pitch() const { return _pitch; }
    // -3..3.
    void SetPitch(float value);
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }
    bool mute() const { return _mute; }
    void SetMute(bool value) { _mute = value; }
    // 0 (most important) .. 256.
    int priority() const { return _priority; }
    void SetPriority(int value);
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float value);
    float dopplerLevel() const { return _dopplerLevel; }
    void SetDopplerLevel(float value);
    // Degrees, 0..360.
    float spread() const { return _spread; }
    void SetSpread(float value);
    AudioRolloffMode rolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }
    float minDistance() const { return _minDistance; }
    void SetMinDistance(float value);
    float maxDistance() const { return _maxDistance; }
    void SetMaxDistance(float value);
    // Only CustomRolloff is applied: over distance / maxDistance.
    void SetCustomCurve(AudioSourceCurveType type, const AnimationCurve& curve);
    AnimationCurve GetCustomCurve(AudioSourceCurveType type) const;
    const AudioMixerGroupRef& outputAudioMixerGroup() const { return _output; }
    void SetOutputAudioMixerGroup(AudioMixerGroupRef group) { _output = std::move(group); }

    void Play();
    void PlayDelayed(float delaySeconds);
    void PlayScheduled(double dspTime);
    // Moves a start that has not happened yet.
    void SetScheduledStartTime(double dspTime);
    void SetScheduledEndTime(double dspTime);
    void Stop();

    bool isPlaying() const { return _playing; }
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);
    // Frames into the clip.
    int timeSamples() const;
    void SetTimeSamples(int frames);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the audio engine once a frame, before mixing: follows the object's position.
    void SyncToMixer(AudioEngine& engine, float deltaTime);
    void ApplyStatus(const VoiceStatus& status);
    uint32_t voiceId() const { return _voice; }

private:
    bool Finite(float value, const char* what);
    void StartVoice(int64_t frame);
    VoiceParams Params(AudioEngine& engine, Vector3 position, Vector3 velocity);
    Vector3 SafePosition();

    AudioClipRef _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    int _priority = 128;
    float _spatialBlend = 0.0f;
    float _dopplerLevel = 1.0f;
    float _spread = 0.0f;
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    AnimationCurve _customRolloff;
    AudioMixerGroupRef _output;

    uint32_t _voice = 0;
    uint32_t _generation = 0;
    bool _playing = false;
    int64_t _position = 0;       // where the next play starts
    int64_t _playPosition = 0;   // the playing voice's position, last reported
    VoiceParams _sent;
    Vector3 _lastPosition;
    bool _hasLastPosition = false;
    bool _warned = false;
};

} // namespace Engine
