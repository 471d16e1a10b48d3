/*
 * Keeps the main-thread state of one sound source and turns changes to it into commands for the
 * mixing side. The Play methods meet in StartVoice, SyncToMixer sends changed gains, speed and
 * routing, and ApplyStatus brings back the position and the end of playback. A voice id names the
 * source on the mixing side, while a generation number raised on each start and stop tells its
 * plays apart. Commands and reports carrying an older generation are ignored.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSpatializer.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
template <class T, class Setter>
auto Bind(Setter set) {
    // Wraps a setter as a field reader, so values from JSON pass through the same clamping and
    // finiteness checks as values set from code.
    return [set](AudioSource& s, const nlohmann::json& v, LoadContext& ctx) {
        T value{};
        ReadField(v, value, ctx);
        (s.*set)(value);
    };
}
}  // namespace

void AudioSource::RegisterFields(TypeBinding<AudioSource>& b) {
    b.Field("clip", Bind<AudioClipRef>(&AudioSource::SetClip));
    b.Field("volume", Bind<float>(&AudioSource::SetVolume));
    b.Field("pitch", Bind<float>(&AudioSource::SetPitch));
    b.Field("loop", Bind<bool>(&AudioSource::SetLoop));
    b.Field("mute", Bind<bool>(&AudioSource::SetMute));
    b.Field("priority", Bind<int>(&AudioSource::SetPriority));
    b.Field("spatialBlend", Bind<float>(&AudioSource::SetSpatialBlend));
    b.Field("dopplerLevel", Bind<float>(&AudioSource::SetDopplerLevel));
    b.Field("spread", Bind<float>(&AudioSource::SetSpread));
    b.Field("rolloffMode", [](AudioSource& s, const nlohmann::json& v, LoadContext& ctx) {
        int raw = 0;
        ReadField(v, raw, ctx);
        // Checked before the cast, which would otherwise produce an enum value that names no mode.
        if (raw < 0 || raw > 2) ctx.Fail("rolloffMode is 0 (logarithmic), 1 (linear) or 2 (custom)");
        s.SetRolloffMode(static_cast<AudioRolloffMode>(raw));
    });
    b.Field("minDistance", Bind<float>(&AudioSource::SetMinDistance));
    b.Field("maxDistance", Bind<float>(&AudioSource::SetMaxDistance));
    b.Field("customRolloffCurve", [](AudioSource& s, const nlohmann::json& v, LoadContext& ctx) {
        AnimationCurve curve;
        ReadField(v, curve, ctx);
        s.SetCustomCurve(AudioSourceCurveType::CustomRolloff, curve);
    });
    b.Field("outputAudioMixerGroup", Bind<AudioMixerGroupRef>(&AudioSource::SetOutputAudioMixerGroup));
}

// One flag serves all properties of the source, so after a refused volume a bad pitch is refused
// without a further message.
bool AudioSource::Finite(float value, const char* what) {
    if (std::isfinite(value)) return true;
    if (!_warned) {
        _warned = true;
        Log::Warning("Audio", "audio source on \"" + gameObject().name + "\": refused a " + what +
                                  " that is not finite");
    }
    return false;
}

void AudioSource::SetClip(AudioClipRef clip) {
    // Setting the same clip again leaves playback alone. A different one stops it first, and the
    // position is cleared because it counted frames of the old clip.
    if (clip == _clip) return;
    if (_playing) Stop();
    _clip = std::move(clip);
    _position = 0;
}

void AudioSource::SetVolume(float value) {
    // The finite check is needed besides the clamp: a NaN compares false with both limits, so
    // clamping would not catch it.
    if (Finite(value, "volume")) _volume = std::clamp(value, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float value) {
    if (Finite(value, "pitch")) _pitch = std::clamp(value, -3.0f, 3.0f);
}
// The renderer prefers lower numbers when it has more voices than it may mix, so 0 is the last to
// go virtual.
void AudioSource::SetPriority(int value) { _priority = std::clamp(value, 0, 256); }
void AudioSource::SetSpatialBlend(float value) {
    if (Finite(value, "spatial blend")) _spatialBlend = std::clamp(value, 0.0f, 1.0f);
}
void AudioSource::SetDopplerLevel(float value) {
    if (Finite(value, "doppler level")) _dopplerLevel = std::clamp(value, 0.0f, 5.0f);
}
void AudioSource::SetSpread(float value) {
    if (Finite(value, "spread")) _spread = std::clamp(value, 0.0f, 360.0f);
}
void AudioSource::SetMinDistance(float value) {
    if (Finite(value, "minimum distance")) _minDistance = std::max(0.0f, value);
}
void AudioSource::SetMaxDistance(float value) {
    if (Finite(value, "maximum distance")) _maxDistance = std::max(0.0f, value);
}

void AudioSource::SetCustomCurve(AudioSourceCurveType type, const AnimationCurve& curve) {
    if (type == AudioSourceCurveType::CustomRolloff) _customRolloff = curve;
}

AnimationCurve AudioSource::GetCustomCurve(AudioSourceCurveType type) const {
    return type == AudioSourceCurveType::CustomRolloff ? _customRolloff : AnimationCurve();
}

Vector3 AudioSource::SafePosition() {
    Vector3 p = transform().position();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) return p;
    // Passing NAN on purpose makes Finite log its single warning. The source then stays at its
    // last good position, or at the origin if it has none.
    Finite(NAN, "position");
    return _hasLastPosition ? _lastPosition : Vector3::zero();
}

// Computes what the mixing side needs from the current settings without changing the source, so
// StartVoice and SyncToMixer can both use it. With no spatial blend the listener is not consulted
// and both channels get the plain volume.
VoiceParams AudioSource::Params(AudioEngine& engine, Vector3 position, Vector3 velocity) {
    VoiceParams p;
    float gain = _mute ? 0.0f : _volume;
    float left = 1.0f, right = 1.0f;
    double doppler = 1.0;
    if (_spatialBlend > 0.0f) {
        const AudioEngine::ListenerPose& ears = engine.listener();
        Vector3 toSource = position - ears.position;
        float distanceGain = AudioSpatializer::DistanceGain(_rolloffMode, toSource.magnitude(), _minDistance,
                                                            _maxDistance, &_customRolloff);
        // Fades between no distance effect and the full one. With a distance gain of 0.2 and a
        // blend of 0.5 the factor is 1 + (0.2 - 1) * 0.5 = 0.6.
        gain *= 1.0f + (distanceGain - 1.0f) * _spatialBlend;
        AudioSpatializer::PanGains(AudioSpatializer::Pan(toSource, ears.right, _spread, _spatialBlend), left, right);
        doppler = AudioSpatializer::Doppler(toSource, velocity, ears.velocity, _dopplerLevel);
    }
    p.gainLeft = gain * left;
    p.gainRight = gain * right;
    const double frequency = _clip ? _clip->frequency() : 0;
    // Clip frames per second in fixed point, independent of the output rate, which the renderer
    // brings in through its unit. A negative pitch gives a negative step and so plays backwards;
    // without a clip the step is 0.
    p.step = std::llround(frequency * static_cast<double>(_pitch) * doppler *
                          static_cast<double>(int64_t{1} << StepFractionBits));
    p.loop = _loop;
    p.priority = _priority;
    // Asked anew on each call, so a mixer that has been attached to other buses is followed at the
    // next sync.
    p.bus = _output ? _output->busIndex() : -1;
    return p;
}

void AudioSource::StartVoice(int64_t frame) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio", "cannot play the disabled audio source on \"" + gameObject().name + "\"");
        return;
    }
    if (!_clip) return;
    AudioEngine& engine = AudioEngine::For(world());
    // Zero means no id yet. Once given, the id is kept for later plays, and the raised generation
    // separates them.
    if (_voice == 0) _voice = engine.NewVoiceId();
    ++_generation;
    _playing = true;
    // Recorded at the start so that the first sync measures velocity from here and not from an
    // older place.
    Vector3 here = SafePosition();
    _lastPosition = here;
    _hasLastPosition = true;

    AudioCommand c;
    c.kind = AudioCommand::Kind::Start;
    c.voice = _voice;
    c.generation = _generation;
    c.frame = frame;
    const int64_t frames = _clip->samples();
    // Playing backwards from frame 0 would end at once, so -1 is sent to begin at the end of the
    // clip. For 1000 samples the reported position is then 999, and the max keeps an empty clip at
    // 0.
    c.position = (_pitch < 0.0f && _position == 0) ? -1 : _position;
    _playPosition = c.position < 0 ? std::max<int64_t>(0, frames - 1) : _position;
    // A position set while stopped counts for one play; the next starts from the beginning again.
    _position = 0;
    // Remembered as the last values sent, against which SyncToMixer compares.
    c.params = _sent = Params(engine, here, Vector3::zero());
    c.clip = _clip->sampleData();
    engine.Push(std::move(c));
}

void AudioSource::Play() { StartVoice(AudioCommand::Now); }

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!std::isfinite(delaySeconds)) delaySeconds = 0.0f;
    AudioEngine& engine = AudioEngine::For(world());
    // Half a second at 48000 Hz starts 24000 frames after the current clock. Negative delays
    // become 0, as do those that are not finite.
    StartVoice(engine.dspFrames() + std::max<int64_t>(0, std::llround(static_cast<double>(delaySeconds) * engine.outputSampleRate())));
}

void AudioSource::PlayScheduled(double dspTime) { StartVoice(AudioEngine::For(world()).FrameAt(dspTime)); }

void AudioSource::SetScheduledStartTime(double dspTime) {
    if (!_playing) return;
    AudioEngine& engine = AudioEngine::For(world());
    AudioCommand c;
    c.kind = AudioCommand::Kind::SetStart;
    c.voice = _voice;
    c.generation = _generation;
    c.frame = engine.FrameAt(dspTime);
    engine.Push(std::move(c));
}

void AudioSource::SetScheduledEndTime(double dspTime) {
    if (!_playing) return;
    AudioEngine& engine = AudioEngine::For(world());
    AudioCommand c;
    c.kind = AudioCommand::Kind::SetEnd;
    c.voice = _voice;
    c.generation = _generation;
    c.frame = engine.FrameAt(dspTime);
    engine.Push(std::move(c));
}

void AudioSource::Stop() {
    _position = 0;
    _playPosition = 0;
    if (!_playing) return;
    _playing = false;
    // Raised before the command is filled in, so the voice takes the new number and late reports
    // of the ended play no longer match.
    ++_generation;
    if (auto* engine = world().FindService<AudioEngine>()) {
        AudioCommand c;
        c.kind = AudioCommand::Kind::Stop;
        c.voice = _voice;
        c.generation = _generation;
        engine->Push(std::move(c));
    }
}

float AudioSource::time() const {
    if (!_clip || _clip->frequency() <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(timeSamples()) / _clip->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!Finite(seconds, "time") || !_clip) return;
    // Clamped while still a double, because converting a value outside the range of int is
    // undefined. At 44100 Hz, 1.5 seconds becomes frame 66150, or the clip's length if that is
    // shorter.
    SetTimeSamples(static_cast<int>(std::clamp<double>(std::floor(static_cast<double>(seconds) * _clip->frequency()),
                                                       0.0, static_cast<double>(_clip->samples()))));
}

// Two positions are kept: the one last known from the mixing side while playing, and the one
// waiting for the next start while stopped.
int AudioSource::timeSamples() const { return static_cast<int>(_playing ? _playPosition : _position); }

void AudioSource::SetTimeSamples(int frames) {
    int64_t limit = _clip ? _clip->samples() : 0;
    int64_t value = std::clamp<int64_t>(frames, 0, limit);
    if (!_playing) {
        _position = value;
        return;
    }
    // Updated at once so that a read straight after the call returns the new place, before the
    // mixing side has reported it.
    _playPosition = value;
    if (auto* engine = world().FindService<AudioEngine>()) {
        AudioCommand c;
        c.kind = AudioCommand::Kind::Seek;
        c.voice = _voice;
        c.generation = _generation;
        c.position = value;
        engine->Push(std::move(c));
    }
}

void AudioSource::OnEnable() {
    // Forgets where the source was when last enabled, so a move made in between is not taken for
    // velocity.
    _hasLastPosition = false;
    AudioEngine::For(world()).AddSource(this);
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* engine = world().FindService<AudioEngine>()) engine->RemoveSource(this);
}

void AudioSource::OnDestroy() {
    auto* engine = world().FindService<AudioEngine>();
    // Without an id the source has never started a voice, so there is nothing to remove.
    if (!engine || _voice == 0) return;
    AudioCommand c;
    c.kind = AudioCommand::Kind::Remove;
    c.voice = _voice;
    engine->Push(std::move(c));
}

void AudioSource::SyncToMixer(AudioEngine& engine, float deltaTime) {
    Vector3 here = SafePosition();
    if (_playing) {
        Vector3 velocity;
        // Moving 2 units in 0.02 seconds gives a speed of 100 units per second for doppler. A zero
        // time step is skipped to avoid dividing by it.
        if (_hasLastPosition && deltaTime > 0.0f) velocity = (here - _lastPosition) / deltaTime;
        VoiceParams p = Params(engine, here, velocity);
        // Sends just when something differs from the last values sent, so a source at rest adds
        // nothing to the queue.
        if (p.gainLeft != _sent.gainLeft || p.gainRight != _sent.gainRight || p.step != _sent.step ||
            p.loop != _sent.loop || p.priority != _sent.priority || p.bus != _sent.bus) {
            _sent = p;
            AudioCommand c;
            c.kind = AudioCommand::Kind::Params;
            c.voice = _voice;
            c.generation = _generation;
            c.params = p;
            engine.Push(std::move(c));
        }
    }
    // Kept up to date while silent too, as SafePosition falls back on it when the transform is not
    // finite.
    _lastPosition = here;
    _hasLastPosition = true;
}

void AudioSource::ApplyStatus(const VoiceStatus& status) {
    // A report made before the latest start still carries the old generation; accepting it could
    // mark a source that has just started as stopped.
    if (status.voice != _voice || status.generation != _generation || !_playing) return;
    if (!status.playing) {
        // The voice ended by itself, so no Stop command is needed and the source is simply
        // rewound.
        _playing = false;
        _position = 0;
        _playPosition = 0;
        return;
    }
    _playPosition = status.position;
}

} // namespace Engine
