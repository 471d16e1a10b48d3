/*
 * Checks the fades that spy mode, the interface muffle and the music switch run on the mixer. Each
 * test starts a fade through the registry, the manager or the saved settings, steps 0.05 s frames
 * and reads the exposed mixer parameters back. The time scale matters, because the music fades
 * follow scaled time and the interface muffle does not. The parameterized suite adds a small scene
 * on disk so that a restart has something to load.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/foundation/data/GameUtils.h"
#include "tests/game/presentation/sound/SoundFixture.h"

namespace SoundTests {
namespace {

// 0.05 s frames, as the interface's fades are specified in tenths of seconds.
class MixerEffects : public SoundFixture {
protected:
    MixerEffects() : SoundFixture(0.05f) {}
};

// Two 0.05 s frames make the tenth of a second. The check after the first frame shows that the
// low-pass is not open too early, and the exact comparisons after the second that both values land
// on their targets.
TEST_F(MixerEffects, SpyModeOffRestoresVolumeAndLowPassExactlyOneTenthOfASecondLater) {
    registry->SpyModeOn();
    Frames(4);
    EXPECT_LT(Param("SoundsVolume"), 0.0f);
    EXPECT_LT(Param("SpyMuffle"), 22000.0f);
    registry->SpyModeOff();
    Frames(1);
    EXPECT_LT(Param("SpyMuffle"), 22000.0f);
    Frames(1);
    EXPECT_EQ(Param("SoundsVolume"), 0.0f);
    EXPECT_EQ(Param("SpyMuffle"), 22000.0f);
}

// The restore's low-pass must not be one of the tweens the interface muffle kills.
TEST_F(MixerEffects, AMufflingPanelOpenedDuringTheSpyRestoreLeavesTheSpyLowPassOpen) {
    registry->SpyModeOn();
    Frames(4);
    registry->SpyModeOff();
    Frames(1);
    registry->MuffleForUi();
    Frames(1);
    EXPECT_EQ(Param("SoundsVolume"), 0.0f);
    EXPECT_EQ(Param("SpyMuffle"), 22000.0f);
}

// Twenty frames are one second of real time, enough for the muffle to reach 400 while the music
// stays at 0. Twenty more at time scale 1 bring the music to -80, so its fade was held and not
// dropped.
TEST_F(MixerEffects, TheInterfaceMuffleRunsOnRealTimeWhileTheMusicFadesStandStillAtTimeScaleZero) {
    Engine::Time::SetTimeScale(0.0f);
    registry->MuffleForUi();
    registry->MusicOff();
    Frames(20);
    EXPECT_EQ(Param("uiMuffle"), 400.0f);
    EXPECT_EQ(Param("MusicVol"), 0.0f);
    Engine::Time::SetTimeScale(1.0f);
    Frames(20);
    EXPECT_EQ(Param("MusicVol"), -80.0f);
    registry->UnMuffleForUi();
    Frames(20);
    EXPECT_EQ(Param("uiMuffle"), 22000.0f);
}

TEST_F(MixerEffects, SpyModeSwitchPlaysTheCameraSwitchSound) {
    auto whoosh = std::make_shared<SoundEffect>(Effect(1, 0.5f));
    registry->cameraSwitch = whoosh;
    registry->SpyModeSwitch(true);
    ASSERT_EQ(manager->audioSources.size(), 1u);
    EXPECT_TRUE(manager->audioSources[0]->isPlaying());
    Frames(10);
    EXPECT_EQ(Param("SoundsVolume"), -80.0f);
    EXPECT_EQ(Param("SpyMuffle"), 1250.0f);
}

TEST_F(MixerEffects, TheSavedSettingsSetBothVolumesAndTheMusicState) {
    SaveController::Settings().soundsOn = false;
    SaveController::Settings().musicOn = false;
    SaveController::SetLoadedSettings();
    EXPECT_EQ(manager->soundVolume, 0.0f);
    EXPECT_EQ(manager->musicVolume, 0.0f);
    Frames(20);
    EXPECT_EQ(Param("MusicVol"), -80.0f);
}

// A restart from a paused popup kills the music fade halfway; the volume is set again from the
// switch afterwards, whichever way the switch went.
class RestartMusicState : public MixerEffects, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MixerEffects::SetUp();
        // The parameter is part of the name, so the on and off cases do not share a directory that
        // one of them removes in TearDown.
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               (GetParam() ? "-on" : "-off"));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Room.json") << R"({ "objects": [] })";
        audio.world.SetContentDirectory(dir.string());
        ASSERT_TRUE(audio.world.scenes().LoadSceneNow("Room"));
    }
    void TearDown() override {
        // The time scale is global, so it is put back here even when an assertion ends the test
        // while it is zero.
        Engine::Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(dir);
        MixerEffects::TearDown();
    }
    std::filesystem::path dir;
};

TEST_P(RestartMusicState, TheMusicVolumeFollowsTheSwitchAfterAPausedRestart) {
    const bool musicOn = GetParam();
    // The music starts in the other state, then the paused popup toggles it.
    manager->musicVolume = musicOn ? 0.0f : 1.0f;
    manager->RefreshMusicState();
    Frames(25);
    ASSERT_EQ(Param("MusicVol"), musicOn ? -80.0f : 0.0f);
    // With musicOn true, MusicVol stands at -80 here and the pause holds the fade back up. The
    // restart then interrupts that fade, so reaching 0 needs the volume to be applied again.
    Engine::Time::SetTimeScale(0.0f);
    manager->musicVolume = musicOn ? 1.0f : 0.0f;
    manager->RefreshMusicState();
    Frames(5);
    GameUtils::RestartScene(false);
    Engine::Time::SetTimeScale(1.0f);
    Frames(25);
    EXPECT_EQ(Param("MusicVol"), musicOn ? 0.0f : -80.0f);
}

INSTANTIATE_TEST_SUITE_P(SwitchedOnAndOff, RestartMusicState, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("MusicOn") : std::string("MusicOff"); });

}  // namespace
}  // namespace SoundTests
