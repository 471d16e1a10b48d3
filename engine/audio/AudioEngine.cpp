/*
 * Runs a world's audio from the frame's Draw slot: it refreshes the listener, lets each source
 * send its state to the mixing side, mixes what is due and hands voice status back to the sources.
 * Control travels to the renderer as pushed commands, and the renderer's count of mixed frames is
 * the clock. Without a device Draw does the mixing itself; with one, the device's callback does,
 * and Draw only syncs and reads status.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

AudioEngine::AudioEngine(World& world)
    : _world(world), _renderer(std::make_unique<AudioRenderer>(DefaultSampleRate)), _clips(world),
      _mixers(std::make_unique<AudioMixerStore>(world, *this)) {
    _config.sampleRate = DefaultSampleRate;
    _hook = _world.AddHook(FrameSlot::Draw, [this] { Draw(); });
}

AudioEngine::~AudioEngine() {
    // The hook captures this, so it must be gone before the engine is.
    _world.RemoveHook(_hook);
    // Stops the audio thread while the renderer its callback uses still exists.
    _device.reset();
    _mixers.reset();
}

AudioEngine& AudioEngine::For(World& world) { return world.GetOrAddService<AudioEngine>(); }
AudioEngine& AudioEngine::Current() { return For(World::Current()); }

void AudioEngine::SetOfflineSampleRate(int sampleRate) {
    if (sampleRate <= 0) return;
    // The device callback holds a raw pointer to the renderer, so the device must close before the
    // renderer is replaced.
    CloseDevice();
    _renderer = std::make_unique<AudioRenderer>(sampleRate);
    _config.sampleRate = sampleRate;
    _frameTime = 0.0;
    _frameTimeBase = 0;
    // Bus numbers belong to one renderer, so they restart before the mixers attach to the new one.
    _nextBus = 0;
    _mixers->ReattachAll();
    AudioCommand c;
    // Earlier Configure commands went to the old renderer, so the voice count is sent again.
    c.kind = AudioCommand::Kind::Configure;
    c.numRealVoices = _config.numRealVoices;
    Push(std::move(c));
}

bool AudioEngine::OpenDevice() {
    if (_device) return true;
    AudioRenderer* renderer = _renderer.get();
    // The callback captures the renderer and not the engine, and gives the request's own length as
    // the block size, where offline mixing passes dspBufferSize.
    auto device = AudioDevice::Open(_renderer->sampleRate(), _config.dspBufferSize,
                                    [renderer](float* out, int frames) { renderer->Render(out, frames, frames); });
    if (!device) {
        Log::Info("Audio", device.error() + "; mixing by frame time without sound");
        return false;
    }
    _device = std::move(*device);
    Log::Info("Audio", "audio device open (" + _device->driverName() + ", " + std::to_string(_device->bufferFrames()) +
                           " frames a block)");
    return true;
}

void AudioEngine::CloseDevice() {
    if (!_device) return;
    _device.reset();
    // Offline mixing carries on from what the device consumed.
    _frameTime = 0.0;
    // Frame time restarts at zero on top of this base: after 96000 consumed frames, the next
    // offline target is 96000 plus the new frame's share, so the clock neither jumps nor runs
    // back.
    _frameTimeBase = _renderer->mixedFrames();
}

int AudioEngine::outputSampleRate() const { return _renderer->sampleRate(); }
int64_t AudioEngine::dspFrames() const { return _renderer->mixedFrames(); }
double AudioEngine::dspTime() const {
    return static_cast<double>(_renderer->mixedFrames()) / static_cast<double>(_renderer->sampleRate());
}

int64_t AudioEngine::FrameAt(double dspTime) const {
    // NaN, infinite and negative times all map to frame 0; at 48000 Hz, 0.5 s maps to frame 24000.
    if (!std::isfinite(dspTime) || dspTime <= 0.0) return 0;
    return std::llround(dspTime * _renderer->sampleRate());
}

bool AudioEngine::Reset(const AudioConfiguration& config) {
    // Both limits are tested before anything is stored, so a refusal keeps the old settings. The
    // sampleRate passed in is not used.
    if (config.dspBufferSize < 16 || config.dspBufferSize > 16384 || config.numRealVoices < 1 ||
        config.numRealVoices > 1024) {
        Log::Warning("Audio", "refused an audio configuration of " + std::to_string(config.dspBufferSize) +
                                  " frames a block and " + std::to_string(config.numRealVoices) + " voices");
        return false;
    }
    _config.dspBufferSize = config.dspBufferSize;
    _config.numRealVoices = config.numRealVoices;
    AudioCommand c;
    c.kind = AudioCommand::Kind::Configure;
    c.numRealVoices = _config.numRealVoices;
    Push(std::move(c));
    if (_device) {
        // A new buffer size needs the device opened again; voices and clock live on the mixing side.
        int64_t consumed = _renderer->mixedFrames();
        _device.reset();
        if (!OpenDevice()) {
            _frameTime = 0.0;
            _frameTimeBase = consumed;
        }
    }
    return true;
}

void AudioEngine::Push(AudioCommand command) { _renderer->Push(std::move(command)); }

int AudioEngine::AddBuses(std::shared_ptr<const MixerLayout> layout) {
    int base = _nextBus;
    // Reserves a consecutive range: layouts of 3 and then 2 groups get bases 0 and 3. The size is
    // read here because layout is moved from below.
    _nextBus += static_cast<int>(layout->groups.size());
    AudioCommand c;
    c.kind = AudioCommand::Kind::AddBuses;
    c.layout = std::move(layout);
    c.bus = base;
    Push(std::move(c));
    return base;
}

void AudioEngine::AddSource(AudioSource* source) {
    // A source listed twice would be synced twice a frame.
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void AudioEngine::RemoveSource(AudioSource* source) {
    _sources.erase(std::remove(_sources.begin(), _sources.end(), source), _sources.end());
}

void AudioEngine::AddListener(AudioListener* listener) {
    // Removing first moves a listener that is already present to the end, the place the active one
    // is taken from.
    RemoveListener(listener);
    _listeners.push_back(listener);
}

void AudioEngine::RemoveListener(AudioListener* listener) {
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    // Forgetting the pointer makes the next active listener start with zero velocity, even if it
    // is this one enabled again.
    if (_poseOf == listener) _poseOf = nullptr;
}

const AudioEngine::ListenerPose& AudioEngine::listener() {
    AudioListener* active = _listeners.empty() ? nullptr : _listeners.back();
    if (!active) {
        if (!_loggedNoListener) {
            // This can run often, so the notice is logged once per engine.
            _loggedNoListener = true;
            Log::Info("Audio", "no audio listener is enabled; positional sound is heard from the world origin");
        }
        _pose = ListenerPose{};
        return _pose;
    }
    Transform& t = active->transform();
    Vector3 p = t.position();
    // A position that is not finite is skipped and the last good one stays in use.
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) _pose.position = p;
    _pose.right = t.right();
    // RefreshListener has not seen this listener yet, so the stored velocity belongs to another
    // one.
    if (active != _poseOf) _pose.velocity = Vector3::zero();
    return _pose;
}

void AudioEngine::RefreshListener(float deltaTime) {
    AudioListener* active = _listeners.empty() ? nullptr : _listeners.back();
    if (!active) {
        _poseOf = nullptr;
        return;
    }
    Vector3 p = active->transform().position();
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return;
    // A change of listener is a jump, not motion, and a zero delta cannot be divided by; both give
    // zero velocity.
    if (active == _poseOf && deltaTime > 0.0f) _pose.velocity = (p - _pose.position) / deltaTime;
    else _pose.velocity = Vector3::zero();
    _pose.position = p;
    _pose.right = active->transform().right();
    _poseOf = active;
}

void AudioEngine::Draw() {
    const float dt = Time::unscaledDeltaTime();
    // Comes before the sources sync, so that they can read this frame's listener pose.
    RefreshListener(dt);
    for (AudioSource* source : _sources) source->SyncToMixer(*this, dt);

    if (!_device) {
        _frameTime += static_cast<double>(dt);
        // The running total is rounded, not each frame's share, so errors do not build up: at
        // 48000 Hz, deltas of 0.0167 s give targets 802 and 1603, hence 802 and then 801 frames.
        int64_t target = _frameTimeBase + std::llround(_frameTime * _renderer->sampleRate());
        int64_t due = target - _renderer->mixedFrames();
        if (due > 0) {
            float* out = nullptr;
            if (_sink) {
                _scratch.resize(static_cast<size_t>(due) * 2);
                // Two floats per frame. With no sink, out stays null and the mix still advances
                // the clock.
                out = _scratch.data();
            }
            _renderer->Render(out, static_cast<int>(due), _config.dspBufferSize);
            if (_sink) _sink(out, static_cast<int>(due));
        } else {
            // Commands still reach the mixing side in a frame that mixes nothing.
            _renderer->Render(nullptr, 0, _config.dspBufferSize);
        }
    }
    // Runs after mixing, so offline sources see the result of this very frame.
    ApplyStatus();
}

void AudioEngine::ApplyStatus() {
    _renderer->CopyStatus(_status);
    for (AudioSource* source : _sources) {
        // Ids are handed out from 1, so 0 means the source has no voice.
        if (source->voiceId() == 0) continue;
        // The binary search relies on the status list being sorted by voice id. A source whose
        // voice is not listed gets no update.
        auto it = std::lower_bound(_status.begin(), _status.end(), source->voiceId(),
                                   [](const VoiceStatus& s, uint32_t id) { return s.voice < id; });
        if (it != _status.end() && it->voice == source->voiceId()) source->ApplyStatus(*it);
    }
}

} // namespace Engine
