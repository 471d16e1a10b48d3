#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClipStore.h"
#include "engine/audio/AudioCommand.h"
#include "engine/audio/AudioConfiguration.h"
#include "engine/audio/AudioMixerStore.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Engine {

class AudioDevice;
class AudioListener;
class AudioRenderer;
class AudioSource;
class World;

// The audio of one world (a World service): clips, mixers, sources and listeners on the main
// thread, and the mixing side they feed.
//
// Output is offline unless a device was opened: in the frame's Draw slot the mixer renders up to
// round(sum of unscaled frame deltas x rate) frames (the sum kept in double), so the DSP clock read
// during a frame is what was mixed before it, and the same calls give bit-identical output. A sink
// receives those frames (tests, --audio-out). With a device, the platform's audio thread pulls
// blocks and the clock counts what it consumed; a device that cannot open leaves offline mixing in
// place with one info line.
class AudioEngine {
public:
    static constexpr int DefaultSampleRate = 48000;
    using Sink = std::function<void(const float* interleavedStereo, int frames)>;

    explicit AudioEngine(World& world);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    static AudioEngine& For(World& world);
    static AudioEngine& Current();

    // Mixes offline at another rate. Starts the mixing side afresh (clock at 0): call it before
    // anything plays.
    void SetOfflineSampleRate(int sampleRate);
    // Receives each offline render; null drops the samples.
    void SetSink(Sink sink) { _sink = std::move(sink); }
    // True when the device opened; otherwise mixing stays offline.
    bool OpenDevice();
    void CloseDevice();
    bool deviceOpen() const { return _device != nullptr; }

    int outputSampleRate() const;
    double dspTime() const;
    int64_t dspFrames() const;
    // The output frame of a DSP time: round(t x rate), never negative.
    int64_t FrameAt(double dspTime) const;
    AudioConfiguration GetConfiguration() const { return _config; }
    bool Reset(const AudioConfiguration& config);

    AudioClipStore& clips() { return _clips; }
    AudioMixerStore& mixers() { return *_mixers; }

    // What sources and listeners call.
    struct ListenerPose {
        Vector3 position;
        Vector3 right = Vector3::right();
        Vector3 velocity;
    };
    const ListenerPose& listener();
    uint32_t NewVoiceId() { return _nextVoice++; }
    void Push(AudioCommand command);
    int AddBuses(std::shared_ptr<const MixerLayout> layout);
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

private:
    void Draw();
    void RefreshListener(float deltaTime);
    void ApplyStatus();

    World& _world;
    int _hook = 0;
    std::unique_ptr<AudioRenderer> _renderer;
    std::unique_ptr<AudioDevice> _device;
    AudioConfiguration _config;
    Sink _sink;
    double _frameTime = 0.0;  // seconds of frames since offline mixing began
    int64_t _frameTimeBase = 0;
    std::vector<float> _scratch;
    std::vector<VoiceStatus> _status;

    AudioClipStore _clips;
    std::unique_ptr<AudioMixerStore> _mixers;
    int _nextBus = 0;
    uint32_t _nextVoice = 1;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
    ListenerPose _pose;
    AudioListener* _poseOf = nullptr;
    bool _loggedNoListener = false;
};

} // namespace Engine
