#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioCommand.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/MixBus.h"

namespace Engine {

// The mixing side: voices and mixer buses, fed by commands from the main thread and rendering
// stereo float blocks. Render runs on the device's audio thread or, offline, on the main thread;
// the main thread only ever pushes commands and copies the status of the last finished render, so
// neither side waits on the other beyond a short lock.
class AudioRenderer {
public:
    explicit AudioRenderer(int sampleRate);

    int sampleRate() const { return _rate; }
    // One clip frame in position units.
    int64_t unit() const { return _unit; }
    // Output frames mixed so far: the DSP clock.
    int64_t mixedFrames() const { return _mixed.load(std::memory_order_acquire); }

    void Push(AudioCommand command);
    // Mixes `frames` frames into `out` (interleaved stereo; null drops them) in blocks of at most
    // `blockSize` frames.
    void Render(float* out, int frames, int blockSize);
    // The voices as the last finished render left them.
    void CopyStatus(std::vector<VoiceStatus>& out) const;

private:
    void Apply(AudioCommand& command);
    void MixBlock(float* out, int frames);

    const int _rate;
    const int64_t _unit;
    std::atomic<int64_t> _mixed{0};

    mutable std::mutex _lock;
    std::vector<AudioCommand> _queue;
    std::vector<VoiceStatus> _status;

    // Touched only by the rendering side.
    std::vector<AudioCommand> _applying;
    std::map<uint32_t, AudioVoice> _voices;
    std::vector<std::unique_ptr<MixBus>> _buses;
    std::vector<AudioVoice*> _sounding;
    std::vector<float> _block;
    int _numRealVoices = 32;
};

} // namespace Engine
