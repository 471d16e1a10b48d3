/*
 * Checks that the level timer's pause button opens the settings popup and stops game time until
 * the player resumes.
 */
#include "tests/game/ui/popups/PopupFixture.h"

#include "game/presentation/sound/AudioManager.h"
#include "game/ui/UISettingsPopup.h"
#include "game/ui/hud/UILevelTimer.h"

namespace {

// The battle interface with the settings popup and a level timer.
class UILevelTimerPause : public PopupTests::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        TavrelAudio::AudioManager::ResetForTests();
        w.world.CreateGameObject("Audio")->AddComponent<TavrelAudio::AudioManager>();
        // The popup goes without switches or label, since only its showing and its hold on the
        // time scale matter here.
        settings = AddPopup<UISettingsPopup>("Settings");
        timer = NewWidget("Timer")->AddComponent<UILevelTimer>();
    }
    void TearDown() override {
        PopupTest::TearDown();
        TavrelAudio::AudioManager::ResetForTests();
    }
    UISettingsPopup* settings = nullptr;
    UILevelTimer* timer = nullptr;
};

TEST_F(UILevelTimerPause, ThePauseButtonOpensTheSettingsPopupAndPausesTheGame) {
    ASSERT_FALSE(Shown(settings));
    timer->OnPause();
    EXPECT_TRUE(Shown(settings));
    EXPECT_EQ(TimeScale(), 0.0f);
    // The pause has to last across frames, not just in the one that opened the popup.
    w.Step(3);
    EXPECT_EQ(TimeScale(), 0.0f);
    settings->OnResume();
    EXPECT_EQ(TimeScale(), 1.0f);
}

} // namespace
