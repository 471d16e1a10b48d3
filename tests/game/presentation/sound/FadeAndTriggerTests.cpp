/*
 * Covers the ways other parts of the game set off or change sounds: a volume fade run as a
 * coroutine, sounds tied to an object being switched on or off, and effects carried by animation
 * events. Results are read from the source volume or from the manager's flat and positional pools.
 */
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/time/RoutineScheduler.h"
#include "game/presentation/sound/AnimationSound.h"
#include "game/presentation/sound/FadeAudioSource.h"
#include "game/presentation/sound/SoundOnEnableDisable.h"
#include "tests/game/presentation/sound/SoundFixture.h"

namespace SoundTests {
namespace {

class FadeAndTriggers : public SoundFixture {
protected:
    // Quarter-second frames divide a 1 s fade into four steps that a float holds exactly, so
    // volumes can be compared with ==.
    FadeAndTriggers() : SoundFixture(0.25f) {}
};

TEST_F(FadeAndTriggers, AFadeStepsTheVolumeByGameTimeAndEndsOnTheTarget) {
    Engine::AudioSource* source = audio.AddSource("fading", TestSupport::OfflineAudio::ConstantClip(0.5f, 80000, 8000));
    Frames(1);
    source->SetVolume(1.0f);
    Engine::StartCoroutine(*source, FadeAudioSource::StartFade(source, 1.0f, 0.0f));
    // The coroutine takes its first step inside StartCoroutine, so the first value is already
    // 0.75. The last frame shows that the volume stays on the target.
    std::vector<float> volumes{source->volume()};
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        volumes.push_back(source->volume());
    }
    EXPECT_EQ(volumes, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f}));
}

TEST_F(FadeAndTriggers, EnableAndDisableSoundsPlayPositionallyOrFlat) {
    auto on = std::make_shared<SoundEffect>(Effect(1, 2.0f));
    auto off = std::make_shared<SoundEffect>(Effect(1, 2.0f));
    Engine::GameObject* object = audio.world.CreateGameObject("Door");
    // The object is inactive while the component is added, so enabling happens once, after both
    // sounds are assigned.
    object->SetActive(false);
    auto* trigger = object->AddComponent<SoundOnEnableDisable>();
    trigger->onEnable = on;
    trigger->onDisable = off;
    trigger->is3D = false;
    object->SetActive(true);
    ASSERT_EQ(manager->audioSources.size(), 1u);
    EXPECT_EQ(manager->audioSources[0]->clip(), on->clips[0]);
    object->SetActive(false);
    // The 2 s enable sound is still playing, so the disable sound needs a second source.
    ASSERT_EQ(manager->audioSources.size(), 2u);
    EXPECT_EQ(manager->audioSources[1]->clip(), off->clips[0]);
    EXPECT_TRUE(manager->audioSources3D.empty());
}

TEST_F(FadeAndTriggers, AnimationEventsPlayTheEffectTheyCarry) {
    Engine::AssetRef<SoundEffect> step = std::make_shared<SoundEffect>(Effect(1, 2.0f));
    Engine::GameObject* object = audio.world.CreateGameObject("Walker");
    object->AddComponent<AnimationSound>();
    Engine::AnimationEvent flat;
    flat.functionName = "Sfx";
    flat.objectReferenceParameter = step;
    EXPECT_EQ(Engine::AnimationEvent::Send(*object, flat), 1);
    // The copy carries the same effect, so only the function name decides between the flat and the
    // positional pool. Send returns 1 for the single component that handles it.
    Engine::AnimationEvent positional = flat;
    positional.functionName = "Sfx3D";
    EXPECT_EQ(Engine::AnimationEvent::Send(*object, positional), 1);
    EXPECT_EQ(manager->audioSources.size(), 1u);
    EXPECT_EQ(manager->audioSources3D.size(), 1u);
}

}  // namespace
}  // namespace SoundTests
