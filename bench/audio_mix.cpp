// Mixing cost per output frame: 32 voices (16 flat, 16 positional; 22,050 Hz clips at pitches 0.8 to
// 1.2, half of them looping) through Master -> World -> {Music, Sounds} with a low-pass, an echo and
// a reverb, at 48 kHz in 512-frame blocks. Target: under 400 ns a frame (2 % of one core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

// The group names have to match those passed to FindGroup below.
const char* kMixer = R"({ "master": { "name": "Master", "children": [
    { "name": "World", "effects": [ { "type": "LowPass", "cutoff": { "exposed": "uiMuffle", "value": 4000 } } ],
      "children": [
        { "name": "Music", "volume": { "exposed": "MusicVol", "value": 0 },
          "effects": [ { "type": "Reverb", "decay": 1.5, "wet": -6 } ] },
        { "name": "Sounds", "volume": { "exposed": "SoundsVolume", "value": 0 },
          "effects": [ { "type": "Echo", "delay": 250, "decay": 0.4, "wet": -6, "dry": 0 } ] } ] } ] } })";

void MixThirtyTwoVoices(benchmark::State& state) {
    Engine::Time::ResetForTests();
    Engine::World world;
    Engine::World::SetCurrent(&world);
    Engine::AudioEngine& audio = Engine::AudioEngine::For(world);
    Engine::AudioConfiguration config = audio.GetConfiguration();
    // Changes only the block size; the rest of the configuration goes back as it was read.
    config.dspBufferSize = 512;
    audio.Reset(config);
    auto mixer = audio.mixers().Add("main", nlohmann::json::parse(kMixer));
    world.CreateGameObject("ears")->AddComponent<Engine::AudioListener>();

    // Twenty seconds of mono sound at normal pitch; at pitch 1.2 it ends after about 16.7 seconds.
    auto clip = Engine::AudioClip::Create("tone", 22050 * 20, 1, 22050);
    std::vector<float> data(static_cast<size_t>(clip->samples()));
    for (size_t i = 0; i < data.size(); ++i) data[i] = 0.1f * std::sin(static_cast<float>(i) * 0.031f);
    clip->SetData(data);

    std::vector<Engine::AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto* object = world.CreateGameObject("voice");
        auto* s = object->AddComponent<Engine::AudioSource>();
        s->SetClip(clip);
        // Spreads the pitch evenly from 0.8 for the first voice to 1.2 for the last.
        s->SetPitch(0.8f + 0.4f * static_cast<float>(i) / 31.0f);
        s->SetLoop(i % 2 == 0);
        // Every fourth voice goes to Music, which makes 8 there and 24 in Sounds.
        s->SetOutputAudioMixerGroup(mixer->FindGroup(i % 4 == 0 ? "Music" : "Sounds"));
        if (i >= 16) {
            s->SetSpatialBlend(1.0f);
            s->SetRolloffMode(Engine::AudioRolloffMode::Linear);
            // Places voices 16 to 31 in a row from x = -8 to x = 7, five units along z.
            object->transform().SetPosition({static_cast<float>(i - 24), 0, 5});
        }
        s->Play();
        sources.push_back(s);
    }

    // At 48 kHz this is the length of one 512-frame block, about 10.7 ms.
    const float frame = 512.0f / 48000.0f;
    const int64_t start = audio.dspFrames();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto* s : sources) {
            // Voices that don't loop run out during a long measurement; restarting them keeps all
            // 32 sounding.
            if (!s->isPlaying()) s->Play();
        }
        Engine::Time::BeginFrame(frame);
        world.RunHooks(Engine::FrameSlot::Draw);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
    // Counts the frames the engine really advanced, so the cost per frame doesn't rely on each
    // iteration mixing exactly one block. If none were mixed, the counter below shows 0 instead of
    // dividing by zero.
    const double frames = static_cast<double>(audio.dspFrames() - start);
    state.counters["ns_per_frame"] = benchmark::Counter(frames > 0 ? ns / frames : 0.0);
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    // Cleared before the local world is destroyed, so the current-world pointer doesn't dangle.
    Engine::World::SetCurrent(nullptr);
}
BENCHMARK(MixThirtyTwoVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
