/*
 * Collects the audio mixed for a headless world in a float buffer and makes sources and clips with
 * known samples to feed it.
 */
#include "tests/support/OfflineAudio.h"

namespace TestSupport {

OfflineAudio::OfflineAudio(int sampleRate, float delta)
    : HeadlessWorld(delta), audio(Engine::AudioEngine::For(world)) {
    audio.SetOfflineSampleRate(sampleRate);
    // count is in frames of two floats, left then right, so 160 frames append 320 values.
    audio.SetSink([this](const float* data, int count) { output.insert(output.end(), data, data + count * 2); });
}

Engine::AudioSource* OfflineAudio::AddSource(const std::string& name, Engine::AudioClipRef clip,
                                             Engine::Vector3 position) {
    Engine::GameObject* object = world.CreateGameObject(name);
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<Engine::AudioSource>();
    source->SetClip(std::move(clip));
    return source;
}

Engine::AudioClipRef OfflineAudio::ConstantClip(float value, int frames, int frequency) {
    auto clip = Engine::AudioClip::Create("constant", frames, 1, frequency);
    clip->SetData(std::vector<float>(static_cast<size_t>(frames), value));
    return clip;
}

Engine::AudioClipRef OfflineAudio::RampClip(int frames, int frequency) {
    auto clip = Engine::AudioClip::Create("ramp", frames, 1, frequency);
    std::vector<float> data(static_cast<size_t>(frames));
    // A float holds whole numbers exactly up to 16777216, so frames can be told apart by value up
    // to that length.
    for (int i = 0; i < frames; ++i) data[static_cast<size_t>(i)] = static_cast<float>(i);
    clip->SetData(data);
    return clip;
}

}  // namespace TestSupport
