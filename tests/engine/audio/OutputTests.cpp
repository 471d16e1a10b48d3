/*
 * Checks the edges of the audio system: opening and closing an output device, and loading audio
 * fields from scene JSON. The device tests choose a driver through an environment variable and
 * compare the clock with and without a device. The field test writes a small content directory,
 * points the world at it, and loads one good scene followed by several that must fail with a
 * located message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/audio/WavWriter.h"
#include "tests/support/OfflineAudio.h"

using TestSupport::OfflineAudio;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
struct AudioDriver {
    explicit AudioDriver(const char* name) {
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // runs. An empty _old stands for a variable that was not set.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (_old.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    }
    std::string _old;
};

TEST(AudioOutput, ADriverThatDoesNotExistFallsBackToOfflineMixingWithOneInfoLine) {
    AudioDriver driver("no-such-driver");
    OfflineAudio a(48000, 1.0f / 60.0f);
    EXPECT_FALSE(a.audio.OpenDevice());
    EXPECT_FALSE(a.audio.deviceOpen());
    // Asserted rather than expected, because the next line reads entry 0.
    ASSERT_EQ(a.captured.sink->entries.size(), 1u);
    EXPECT_EQ(a.captured.sink->entries[0].level, Engine::LogLevel::Info);
    EXPECT_TRUE(a.captured.sink->Contains("mixing by frame time"));
    // Sixty steps of 800 frames are 48000 frames, exactly one second at 48 kHz.
    a.Step(60);
    EXPECT_EQ(a.audio.dspTime(), 1.0) << "the clock runs by frame time";
}

TEST(AudioOutput, TheDummyDriverOpensAndClosesAndItsClockCountsConsumedFrames) {
    AudioDriver driver("dummy");
    OfflineAudio a(48000, 1.0f / 60.0f);
    ASSERT_TRUE(a.audio.OpenDevice());
    EXPECT_TRUE(a.audio.deviceOpen());
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(0.5f, 48000, 48000));
    s->Play();
    EXPECT_TRUE(s->isPlaying()) << "shows at once, whatever the audio thread does";
    a.Step(1);
    EXPECT_TRUE(a.output.empty()) << "a device takes the samples";
    // How much the device has taken by now depends on timing, so the test checks for a multiple of
    // the block size instead of a fixed count.
    EXPECT_EQ(a.audio.dspFrames() % a.audio.GetConfiguration().dspBufferSize, 0)
        << "the device consumes whole blocks";
    a.audio.CloseDevice();
    EXPECT_FALSE(a.audio.deviceOpen());
    // Read after closing, when the device no longer moves the clock; one offline step then adds
    // 48000 / 60 = 800 frames.
    int64_t consumed = a.audio.dspFrames();
    a.Step(1);
    EXPECT_EQ(a.audio.dspFrames(), consumed + 800) << "offline again, on from what the device consumed";
}

TEST(AudioFields, ScenesNameClipsMixersAndGroupsByTheirIds) {
    namespace fs = std::filesystem;
    fs::path content = fs::path(::testing::TempDir()) / "bonehold_audio_fields";
    fs::create_directories(content / "audio/sfx");
    fs::create_directories(content / "audio/mixers");
    {
        Engine::WavWriter writer;
        ASSERT_TRUE(writer.Open((content / "audio/sfx/hit_wood.wav").string(), 8000));
        const float frames[] = {0.5f, 0.5f, 0.5f, 0.5f};
        // The count is in stereo frames: four floats make two frames, which is the 2 that
        // samples() returns after loading.
        writer.Write(frames, 2);
        ASSERT_TRUE(writer.Close());
        std::ofstream(content / "audio/mixers/main.json")
            << R"({ "master": { "name": "Master", "children": [ { "name": "Sounds" } ] } })";
        // Long enough to open but with no WAVE header behind the tag, so it reaches the format
        // check and not the "cannot open" error.
        std::ofstream(content / "audio/sfx/broken.wav") << "RIFF";
    }
    OfflineAudio a;
    // Ids are resolved below this directory, so it is set before the load: "sfx/hit_wood" becomes
    // audio/sfx/hit_wood.wav, and "main/Sounds" is the group Sounds in audio/mixers/main.json.
    a.world.SetContentDirectory(content.string());
    Engine::RegisterAudioComponents(a.registry());
    auto roots = a.Load(R"({ "objects": [ { "id": "o", "name": "O", "components": [ { "type": "AudioSource",
        "fields": { "clip": { "clip": "sfx/hit_wood" }, "outputAudioMixerGroup": { "mixerGroup": "main/Sounds" },
                    "volume": 0.5, "loop": true, "rolloffMode": 1, "customRolloffCurve": { "curve": [[0, 1, 0, 0]] } } } ] } ] })");
    auto* source = roots[0]->GetComponent<Engine::AudioSource>();
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->samples(), 2);
    // Compares pointers: the scene and a direct lookup by id must share one clip object.
    EXPECT_EQ(source->clip(), a.audio.clips().Get("sfx/hit_wood")) << "loaded once and shared";
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Sounds");
    EXPECT_EQ(source->outputAudioMixerGroup()->audioMixer(), a.audio.mixers().Get("main").get());
    EXPECT_EQ(source->rolloffMode(), Engine::AudioRolloffMode::Linear);

    // The fields text replaces the whole fields object of the scene, and message is a part of the
    // error it must cause.
    struct Bad {
        const char* fields;
        const char* message;
    };
    const Bad bad[] = {
        {R"({ "clip": { "clip": "sfx/missing" } })", "sfx/missing.wav: cannot open"},
        {R"({ "clip": { "clip": "sfx/broken" } })", "sfx/broken.wav: not a RIFF/WAVE file"},
        {R"({ "clip": { "clip": "../secret" } })", "is not a clip id"},
        {R"({ "clip": "sfx/hit_wood" })", "expected { \"clip\": \"id\" }"},
        {R"({ "outputAudioMixerGroup": { "mixerGroup": "main/Nope" } })", "has no group \"Nope\""},
        {R"({ "outputAudioMixerGroup": { "mixerGroup": "gone/Sounds" } })", "mixers/gone.json"},
    };
    for (const Bad& b : bad) {
        std::string scene = std::string(R"({ "objects": [ { "id": "o", "name": "O", "components": [ { "type": "AudioSource", "fields": )") +
                            b.fields + " } ] } ] }";
        try {
            a.Load(scene);
            ADD_FAILURE() << "loaded " << b.fields;
        } catch (const Engine::LoadError& e) {
            std::string what = e.what();
            // Whatever the cause, the message must also lead back to the field in the scene, not
            // just to the file that failed.
            EXPECT_NE(what.find("<inline>: /objects/0/components/0/fields/"), std::string::npos) << what;
            EXPECT_NE(what.find(b.message), std::string::npos) << what;
        }
    }
    fs::remove_all(content);
}

}  // namespace
