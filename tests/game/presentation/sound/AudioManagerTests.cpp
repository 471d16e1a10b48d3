/*
 * Plays sound effects through an AudioManager and checks which pooled source each play gets. The
 * fixture supplies the manager, the registry and the stepped clock; a test builds effects, plays
 * them, lets time pass and compares the returned source pointers and pool sizes. Whether a source
 * is free depends on its clip having ended, so clip lengths and the frames between plays decide
 * the outcome.
 */
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "game/foundation/data/GameUtils.h"
#include "tests/game/presentation/sound/SoundFixture.h"

namespace SoundTests {
namespace {

using Engine::AudioSource;

class AudioManagerPools : public SoundFixture {};

TEST_F(AudioManagerPools, TenOverlappingPlaysGrowThePoolToTenSourcesThatLaterPlaysReuseInPoolOrder) {
    SoundEffect effect = Effect(1, 0.5f);
    effect.maxConcurrentSounds = 10;
    std::vector<AudioSource*> first;
    for (int i = 0; i < 10; ++i) first.push_back(effect.Play());
    ASSERT_EQ(manager->audioSources.size(), 10u);
    for (AudioSource* source : first) EXPECT_TRUE(source->isPlaying());
    // These frames outlast the 0.5 s clips, so all ten sources are free and the search starts
    // again at the front of the pool.
    Frames(6);
    for (AudioSource* source : first) ASSERT_FALSE(source->isPlaying());
    EXPECT_EQ(effect.Play(), first[0]);
    EXPECT_EQ(effect.Play(), first[1]);
    EXPECT_EQ(manager->audioSources.size(), 10u);
    // Reusing a source replaces its entry, so the map does not grow with the number of plays.
    EXPECT_EQ(manager->sourceEffectMap.size(), 10u) << "one entry per source";
}

TEST_F(AudioManagerPools, RestartOldestAtItsLimitRestartsTheLongestPlayingCopyWithTheNewClip) {
    SoundEffect effect = Effect(3, 2.0f);
    effect.mode = SoundEffect::Mode::SequentialAutoReset;
    effect.concurrentLimit = SoundEffect::ConcurrentLimit::RestartOldest;
    effect.maxConcurrentSounds = 2;
    AudioSource* oldest = effect.Play();
    while (Engine::Time::unscaledTime() < 0.3f) Frame(0.1f);
    // The plays start about 0.3 s apart, which makes one copy clearly the oldest; the 2 s clips
    // keep both playing when the third play comes.
    AudioSource* younger = effect.Play();
    ASSERT_NE(oldest, younger);
    while (Engine::Time::unscaledTime() < 0.5f) Frame(0.1f);
    AudioSource* third = effect.Play();
    EXPECT_EQ(third, oldest);
    // The sequence moves on even when a source is restarted, so the third play uses the third
    // clip, index 2.
    EXPECT_EQ(ClipIndex(effect, third), 2);
    EXPECT_TRUE(third->isPlaying());
    EXPECT_TRUE(younger->isPlaying());
    EXPECT_EQ(manager->audioSources.size(), 2u);
}

TEST_F(AudioManagerPools, ARestartRequestWithoutAnySourceOfTheEffectIsNone) {
    SoundEffect effect = Effect(1);
    effect.concurrentLimit = SoundEffect::ConcurrentLimit::RestartOldest;
    effect.maxConcurrentSounds = 1;
    // The limit counts only mapped playing copies; an effect with none below it takes a free source.
    EXPECT_EQ(manager->GetOldestSource(effect), nullptr);
    EXPECT_NE(effect.Play(), nullptr);
}

TEST_F(AudioManagerPools, StopAllStopsEveryPlayingCopyOfItsEffectOnly) {
    // The two effects have equal settings, so StopAll has to tell them apart by the object and not
    // by its contents.
    SoundEffect effect = Effect(1, 2.0f), other = Effect(1, 2.0f);
    effect.maxConcurrentSounds = 0;
    AudioSource* a = effect.Play();
    AudioSource* b = effect.Play();
    AudioSource* c = other.Play();
    effect.StopAll();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(AudioManagerPools, TheFirstManagerStaysAndRegistersTheRegistryWhileALaterCopyDestroysItself) {
    EXPECT_EQ(TavrelAudio::AudioManager::Instance.Get(), manager);
    EXPECT_EQ(The::Sounds.get(), registry.get());
    auto* second = audio.world.CreateGameObject("AudioManager 2")->AddComponent<TavrelAudio::AudioManager>();
    // The later copy needs a frame to remove itself; after that, its pointer must not be
    // dereferenced.
    Frames(1);
    EXPECT_EQ(TavrelAudio::AudioManager::Instance.Get(), manager);
    EXPECT_EQ(audio.world.FindGameObject("AudioManager 2"), nullptr);
    (void)second;
    // The pool's parent object still hangs under the first manager after the copy is gone.
    EXPECT_NE(manager->transform().Find("AUDIO_SOURCES"), nullptr);
    EXPECT_EQ(Engine::AudioSettings::GetConfiguration().dspBufferSize, 512);
}

}  // namespace
}  // namespace SoundTests
