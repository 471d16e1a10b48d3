#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace Engine {

// The sound card: float stereo frames pulled by the platform's audio thread, `bufferFrames` per
// call. The driver comes from SDL_AUDIODRIVER when set ("dummy" runs without hardware).
class AudioDevice {
public:
    using Render = std::function<void(float* interleavedStereo, int frames)>;

    static Result<std::unique_ptr<AudioDevice>> Open(int sampleRate, int bufferFrames, Render render);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& driverName() const { return _driver; }
    int bufferFrames() const { return _bufferFrames; }

private:
    AudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);
    uint32_t _device = 0;
    Render _render;
    std::string _driver;
    int _bufferFrames = 0;
};

} // namespace Engine
