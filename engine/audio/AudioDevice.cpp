/*
 * Opens an SDL output whose audio thread pulls stereo float blocks through the caller's render
 * function. Open fills in the object before playback starts, Callback passes on each request, and
 * the destructor closes the device.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

namespace Engine {

Result<std::unique_ptr<AudioDevice>> AudioDevice::Open(int sampleRate, int bufferFrames, Render render) {
    using R = Result<std::unique_ptr<AudioDevice>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return R::Fail(std::string("no audio driver: ") + SDL_GetError());
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    device->_render = std::move(render);
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &AudioDevice::Callback;
    // SDL keeps this raw pointer; moving the unique_ptr later does not move the object.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the hardware wants to our format and rate.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        std::string error = SDL_GetError();
        // With _device still 0 the destructor does nothing, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Fail("cannot open the audio device: " + error);
    }
    device->_device = id;
    device->_bufferFrames = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_driver = driver ? driver : "";
    // SDL opens devices paused, so callbacks start only now, with the members set.
    SDL_PauseAudioDevice(id, 0);
    return R::Ok(std::move(device));
}

AudioDevice::~AudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    device->_render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace Engine
