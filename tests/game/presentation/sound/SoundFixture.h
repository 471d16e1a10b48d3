/*
 * Gives the sound tests a world that mixes its audio offline at 8000 samples per second, with time
 * advanced by stepping frames. SetUp joins a mixer, a sound registry and an audio manager, and the
 * helpers step time, read mixer parameters and build test effects. The manager, save and service
 * state is static, so it is reset both before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "tests/support/OfflineAudio.h"

namespace SoundTests {

// An offline-mixing world with the persistent audio manager and the game's mixer layout.
class SoundFixture : public ::testing::Test {
protected:
    explicit SoundFixture(float frameDelta = 0.125f) : audio(8000, frameDelta) {}

    void SetUp() override {
        TavrelAudio::AudioManager::ResetForTests();
        The::ResetForTests();
        SaveController::ResetForTests();
        // A fixed seed makes random clip and pitch choices the same in every run.
        Engine::Random::InitState(7);
        // The uiMuffle low-pass sits on the parent group and covers music and sounds alike, while
        // SpyMuffle filters the sounds only.
        mixer = audio.audio.mixers().Add("main", nlohmann::json::parse(R"({ "master": { "name": "Master",
            "children": [ { "name": "World",
              "effects": [ { "type": "LowPass", "cutoff": { "exposed": "uiMuffle", "value": 22000 } } ],
              "children": [ { "name": "Music", "volume": { "exposed": "MusicVol", "value": 0 } },
                            { "name": "Sounds", "volume": { "exposed": "SoundsVolume", "value": 0 },
                              "effects": [ { "type": "LowPass", "cutoff": { "exposed": "SpyMuffle", "value": 22000 } } ] } ] } ] } })"));
        registry = std::make_shared<Sounds>();
        registry->mixer = mixer;
        manager = audio.world.CreateGameObject("AudioManager")->AddComponent<TavrelAudio::AudioManager>();
        manager->sfx = registry;
        // Init comes last, when the registry and its mixer are already attached.
        manager->Init();
    }
    void TearDown() override {
        TavrelAudio::AudioManager::ResetForTests();
        The::ResetForTests();
        SaveController::ResetForTests();
    }

    // One frame of the given length (the fixture's frames advance the unscaled clock exactly).
    void Frame(float delta) { audio.runtime.Step(delta); }
    void Frames(int count) { audio.Step(count); }

    float Param(const std::string& name) {
        float value = 0.0f;
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
        return value;
    }

    // Each clip has its own constant level, 0.1, 0.2 and so on, and clipSeconds * 8000 samples, so
    // 0.5 s gives 4000.
    static SoundEffect Effect(int clipCount, float clipSeconds = 0.5f) {
        SoundEffect effect;
        effect.name = "test_effect";
        for (int i = 0; i < clipCount; ++i)
            effect.clips.push_back(TestSupport::OfflineAudio::ConstantClip(0.1f * static_cast<float>(i + 1),
                                                                          static_cast<int>(clipSeconds * 8000), 8000));
        return effect;
    }
    // Finds the clip by identity. A null source, as from a refused play, gives -1 and so matches
    // no valid index.
    static int ClipIndex(const SoundEffect& effect, const Engine::AudioSource* source) {
        for (size_t i = 0; i < effect.clips.size(); ++i)
            if (source && source->clip() == effect.clips[i]) return static_cast<int>(i);
        return -1;
    }

    TestSupport::OfflineAudio audio;
    std::shared_ptr<Engine::AudioMixer> mixer;
    std::shared_ptr<Sounds> registry;
    // Not owned: the component belongs to the world inside audio.
    TavrelAudio::AudioManager* manager = nullptr;
};

}  // namespace SoundTests
