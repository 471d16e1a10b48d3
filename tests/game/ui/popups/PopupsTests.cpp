/*
 * Drives the settings, rate, exit and death popups through a simulated interface and checks the
 * game state each leaves behind: switches, time scale, saved values, quit requests and respawns.
 * The fixtures wire a hidden popup in code, the test shows it, and stepped frames carry its
 * animations and countdown forward. Unless a fixture passes another step, a frame lasts 0.25 s, so
 * four frames make one second. Saved settings and the revive time are shared static state, which
 * the tests set before the popup opens.
 */
#include "tests/game/ui/popups/PopupFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/base/buildings/BaseManager.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIDeathPopup.h"
#include "game/ui/UIExitPopup.h"
#include "game/ui/UIRateUsPopup.h"
#include "game/ui/UISettingsPopup.h"

namespace PopupTests {
namespace {

class SettingsPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The audio manager's static state is not among those the base fixture resets, so it is
        // reset here before the test's own manager is created.
        TavrelAudio::AudioManager::ResetForTests();
        audio = w.world.CreateGameObject("Audio")->AddComponent<TavrelAudio::AudioManager>();
    }
    void TearDown() override {
        // The base teardown destroys the scene objects, the audio manager among them, before the
        // static audio state is reset.
        PopupTest::TearDown();
        TavrelAudio::AudioManager::ResetForTests();
    }
    // The popup with its four switches, made after the saved settings are set.
    UISettingsPopup* Make() {
        // The popup has to exist before the label and switches, because both helpers parent their
        // widgets to it. It is still inactive here, so the sprites and references are in place
        // when it first wakes.
        settings = AddPopup<UISettingsPopup>("Settings");
        settings->toggleActiveSprite = "Toggle_On";
        settings->toggleInactiveSprite = "Toggle_Off";
        settings->buildVersionLabel = Label("Version");
        settings->musicToggle = Switch("Music");
        settings->soundToggle = Switch("Sound");
        settings->hapticsToggle = Switch("Haptics");
        settings->qualityToggle = Switch("Quality");
        return settings;
    }
    Engine::Text* Label(const std::string& name) {
        return NewWidget(name, &settings->transform())->AddComponent<Engine::Text>();
    }
    Engine::Toggle* Switch(const std::string& name) {
        Engine::GameObject* object = NewWidget(name, &settings->transform());
        auto* image = object->AddComponent<Engine::Image>();
        auto* toggle = object->AddComponent<Engine::Toggle>();
        // Sprite() reads the switch's look back through this reference, so the target graphic has
        // to be the image added above.
        toggle->targetGraphic = image;
        return toggle;
    }
    // Holds only for a switch whose target graphic is an Image; for another graphic the cast gives
    // null, which is dereferenced unchecked.
    static std::string Sprite(const Engine::Ref<Engine::Toggle>& toggle) {
        return dynamic_cast<Engine::Image*>(toggle->targetGraphic.Get())->sprite;
    }

    TavrelAudio::AudioManager* audio = nullptr;
    UISettingsPopup* settings = nullptr;
};

TEST_F(SettingsPopupTest, TheSwitchesStartFromTheSavedSettingsWithTheVersionLabel) {
    // Only sound is switched off, so music shows the on sprite and sound the off sprite in the
    // same popup.
    SaveController::Settings().soundsOn = false;
    HalvaneSpace::HalvaneManager::appVersion = "1.4.2";
    Make();
    Base()->OnSettings();
    w.Step();
    EXPECT_TRUE(settings->musicToggle->isOn());
    EXPECT_FALSE(settings->soundToggle->isOn());
    EXPECT_EQ(Sprite(settings->musicToggle), "Toggle_On");
    EXPECT_EQ(Sprite(settings->soundToggle), "Toggle_Off");
    EXPECT_EQ(settings->buildVersionLabel->text(), "VERSION 1.4.2");
    EXPECT_TRUE(SaveController::Settings().soundsOn == false) << "showing the state changes nothing";
}

TEST_F(SettingsPopupTest, FromTheHudButtonItPausesUntilResumeWhichRunsTheCloseActionOnce) {
    Make();
    int closed = 0;
    Base()->OnSettings();
    // The action is attached after opening and before OnResume, which consumes it.
    settings->onSettingsClosed = [&] { ++closed; };
    EXPECT_TRUE(Shown(settings));
    EXPECT_EQ(TimeScale(), 0.0f);
    w.Step(4);
    EXPECT_EQ(TimeScale(), 0.0f);
    settings->OnResume();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(closed, 1);
    // The time scale returned at once, but the popup itself is gone only after the closing frames,
    // here 0.5 s.
    w.Step(2);
    EXPECT_FALSE(Shown(settings));
    // The second opening attaches no action, so a count still at 1 shows that the first close
    // dropped the old one instead of keeping it.
    Base()->OnSettings();
    settings->OnResume();
    EXPECT_EQ(closed, 1);
}

TEST_F(SettingsPopupTest, TurningMusicOffSilencesItAtOnceAndChangesTheSettingsInMemoryOnly) {
    Make();
    Base()->OnSettings();
    w.Step();
    settings->OnMusicToggle(false);
    EXPECT_EQ(audio->musicVolume, 0.0f);
    EXPECT_FALSE(SaveController::Settings().musicOn);
    EXPECT_EQ(Sprite(settings->musicToggle), "Toggle_Off");
    // The fixture opened an empty in-memory store, so a missing key proves that the switch did not
    // write the settings out.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(SaveController::SETTINGS_SAVE_KEY));
    settings->OnSoundToggle(false);
    EXPECT_EQ(audio->soundVolume, 0.0f);
    settings->OnMusicToggle(true);
    EXPECT_EQ(audio->musicVolume, 1.0f);
}

TEST_F(SettingsPopupTest, TheHapticsSwitchRefreshesTheHapticSettings) {
    Make();
    Base()->OnSettings();
    w.Step();
    // Set to true by hand so that the false read below can only come from the switch.
    HapticFeedback::hapticEnabled = true;
    settings->OnHapticsToggle(false);
    EXPECT_FALSE(SaveController::Settings().hapticsOn);
    EXPECT_FALSE(HapticFeedback::hapticEnabled);
}

TEST_F(PopupTest, TheRatePopupRemembersTheLevelAndTheAnswer) {
    auto* rate = PopupOf<UIRateUsPopup>();
    SaveController::Player().level = 3;
    manager->ShowPopup<UIRateUsPopup>(true, false, false, false, true);
    // The level is recorded by the showing itself, before an answer is given.
    EXPECT_EQ(SaveController::General().appRateShownAtLevel, 3);
    rate->OnRate();
    EXPECT_TRUE(SaveController::General().appRated);
    // No frame is stepped between the answer and this check, so an animated close would still
    // count as shown.
    EXPECT_FALSE(Shown(rate)) << "closes without animation";
    EXPECT_EQ(TimeScale(), 1.0f);
    manager->ShowPopup<UIRateUsPopup>(true, false, false, false, true);
    rate->OnClose();
    // The first answer left this true, so closing without rating overwrites the stored answer.
    EXPECT_FALSE(SaveController::General().appRated);
    EXPECT_FALSE(Shown(rate));
}

TEST_F(PopupTest, ExitSavesTheBaseAndFlushesTheStoreBeforeQuitting) {
    auto* exit = AddPopup<UIExitPopup>("Exit");
    The::BaseManager = w.world.CreateGameObject("Base")->AddComponent<BaseManager>();
    manager->ShowPopup<UIExitPopup>(true, false, false, false, false);
    // Changed after the popup opened, so finding level 2 in the stored text shows that saving
    // happens in OnExit and not at the showing.
    SaveController::Player().level = 2;
    exit->OnExit();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    // Nothing pending means the writes were flushed, not just placed in the store, by the time the
    // quit is requested.
    EXPECT_FALSE(Engine::PlayerPrefs::HasPendingChanges());
    EXPECT_NE(Engine::PlayerPrefs::GetString(SaveController::PLAYER_SAVE_KEY).find("\"level\":2"), std::string::npos);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(SaveController::BASE_SAVE_KEY));
}

TEST_F(PopupTest, StayClosesTheExitPopupAnimatedWithoutQuitting) {
    auto* exit = AddPopup<UIExitPopup>("Exit");
    manager->ShowPopup<UIExitPopup>(true, false, false, false, false);
    w.Step(2);
    exit->OnStay();
    // Still shown in the same frame because the close is animated; two frames, 0.5 s, finish it.
    EXPECT_TRUE(Shown(exit));
    w.Step(2);
    EXPECT_FALSE(Shown(exit));
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
}

// The revive countdown.
class DeathPopupTest : public PopupTest {
protected:
    explicit DeathPopupTest(float frameDelta = 0.25f) : PopupTest(frameDelta) {}
    void SetUp() override {
        PopupTest::SetUp();
        player = AddPlayer();
        death = AddPopup<UIDeathPopup>("Death");
        death->secondsText = NewWidget("Seconds", &death->transform())->AddComponent<Engine::Text>();
        death->secondsFill = NewWidget("Fill", &death->transform())->AddComponent<Engine::Image>();
    }
    void Open() { manager->ShowPopup<UIDeathPopup>(true, false, false, false, false); }
    std::string Seconds() const { return death->secondsText->text(); }

    CountingPlayer* player = nullptr;
    UIDeathPopup* death = nullptr;
};

TEST_F(DeathPopupTest, ThreeSecondsCountDownInWholeSecondsAndRespawnWithTheFillFull) {
    HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = 3;
    Open();
    EXPECT_EQ(Seconds(), "3");
    EXPECT_FLOAT_EQ(death->secondsFill->fillAmount(), 0.0f);
    // Pairs of frame number and label. The label is the target less the whole seconds elapsed:
    // frame 7 is 1.75 s, so 3 - 1 = 2, and frame 8 is 2.0 s, so 1. A step of 0.25 adds up exactly
    // in binary, so each change falls on a fixed frame.
    const std::vector<std::pair<int, std::string>> expected = {{3, "3"}, {4, "2"}, {7, "2"}, {8, "1"}, {11, "1"}};
    int frame = 0;
    for (const auto& [at, text] : expected) {
        // Step takes a number of further frames, so the absolute frame is turned into a difference
        // from the last one checked.
        w.Step(at - frame);
        frame = at;
        EXPECT_EQ(Seconds(), text) << "after frame " << at;
    }
    EXPECT_EQ(player->respawns, 0);
    // The twelfth frame completes 3 s and respawns the player in that same frame.
    w.Step();
    EXPECT_EQ(Seconds(), "0");
    EXPECT_FLOAT_EQ(death->secondsFill->fillAmount(), 1.0f);
    EXPECT_EQ(player->respawns, 1);
    // Two more seconds let the popup close and show that a finished countdown does not fire again.
    w.Step(8);
    EXPECT_EQ(player->respawns, 1);
    EXPECT_FALSE(Shown(death));
}

TEST_F(DeathPopupTest, TheCountdownRunsInRealTimeWhileTheGameStandsStill) {
    HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = 3;
    // With the time scale at zero a scaled clock would stay at 3; eleven frames still count 2.75 s
    // and the twelfth respawns.
    scenes->SetTimeScale(0.0f);
    Open();
    w.Step(11);
    EXPECT_EQ(Seconds(), "1");
    EXPECT_EQ(player->respawns, 0);
    w.Step();
    EXPECT_EQ(player->respawns, 1);
}

TEST_F(DeathPopupTest, ANewOpeningStartsTheCountdownAgain) {
    HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = 2;
    Open();
    w.Step(8);
    ASSERT_EQ(player->respawns, 1);
    // Gives the popup time to close after the first respawn, so the next call is a fresh opening.
    w.Step(2);
    Open();
    EXPECT_EQ(Seconds(), "2");
    // Seven frames are 1.75 s of the two. Time carried over from the first opening would respawn
    // the player already here.
    w.Step(7);
    EXPECT_EQ(player->respawns, 1);
    w.Step();
    EXPECT_EQ(player->respawns, 2);
}

// A countdown of none or less brings the player back on the first frame.
class NoCountdownTest : public DeathPopupTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoCountdownTest, RespawnsOnTheFirstFrameWithTheFillFull) {
    HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = GetParam();
    Open();
    // Both 0 and -2 end up as a target of zero, so a negative setting is never shown or counted.
    EXPECT_EQ(death->TimeTarget(), 0);
    EXPECT_EQ(Seconds(), "0");
    w.Step();
    EXPECT_EQ(player->respawns, 1);
    // Dividing the elapsed time by a zero target could give NaN, so the fill needs a value of its
    // own in this case.
    EXPECT_FALSE(std::isnan(death->secondsFill->fillAmount()));
    EXPECT_FLOAT_EQ(death->secondsFill->fillAmount(), 1.0f);
    w.Step(4);
    EXPECT_EQ(player->respawns, 1);
}

INSTANTIATE_TEST_SUITE_P(ReviveTimers, NoCountdownTest, ::testing::Values(0, -2));

// At 1/60 s the second changes fall on the frames where the float sum first reaches each second.
class DeathPopupAtSixtyTest : public DeathPopupTest {
protected:
    DeathPopupAtSixtyTest() : DeathPopupTest(1.0f / 60.0f) {}
};

TEST_F(DeathPopupAtSixtyTest, SecondsChangeWhereTheFloatSumReachesThem) {
    HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = 3;
    // The frame at which the sum first reaches 1, 2 and 3 s. It is found by adding the same float
    // step the fixture uses, since rounding can move a crossing off the even frames 60, 120 and
    // 180.
    std::vector<int> reach;
    float sum = 0.0f;
    for (int frame = 1; reach.size() < 3; ++frame) {
        sum += 1.0f / 60.0f;
        if (sum >= static_cast<float>(reach.size() + 1)) reach.push_back(frame);
    }
    Open();
    int frame = 0;
    for (size_t k = 0; k < reach.size(); ++k) {
        // Stops one frame short of the crossing, where the old number must still show; the single
        // step after it must change the label. Both sides are checked, so a change one frame early
        // or late fails.
        w.Step(reach[k] - 1 - frame);
        EXPECT_EQ(Seconds(), std::to_string(3 - k)) << "frame " << reach[k] - 1;
        w.Step();
        frame = reach[k];
        EXPECT_EQ(Seconds(), std::to_string(2 - k)) << "frame " << reach[k];
    }
    EXPECT_EQ(player->respawns, 1);
}

} // namespace
} // namespace PopupTests
