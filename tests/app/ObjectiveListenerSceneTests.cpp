/*
 * Loads the base scene into a headless world inside the test process and checks whether one
 * toggled object is active, depending on which objectives the stored player record lists as
 * completed. A test writes the record first, loads the scene second, steps the world twice and
 * then reads the toggle. The fixture resets the process-wide stores and controllers, because their
 * state would otherwise carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ComponentTypes.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/save/SaveController.h"
#include "game/progression/ActiveToggle.h"
#include "game/progression/ObjectiveController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// The base's listener shows the signpost once the wood objective has been claimed.
class BaseObjectiveListener : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::ResetForTests();
        PersistentData::ResetForTests();
        SaveController::ResetForTests();
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        w.world.SetContentDirectory(BONEHOLD_CONTENT);
        RegisterGameTypes(w.world);
    }
    void TearDown() override {
        The::ResetForTests();
        ObjectiveController::ResetForTests();
        SaveController::ResetForTests();
        Engine::PlayerPrefs::ResetForTests();
    }
    bool SignpostShown() {
        // A scene without the toggle reads as hidden, so it is the test expecting a shown signpost
        // that proves the object exists.
        auto* sign = w.world.FindObjectOfType<ActiveToggle>(true);
        return sign && sign->gameObject().activeSelf();
    }
    TestSupport::HeadlessWorld w;
};

TEST_F(BaseObjectiveListener, KeepsTheSignpostHiddenWhileTheWoodObjectiveIsUnclaimed) {
    // Another objective is completed here, so a listener that reacted to any completed objective
    // would fail.
    Engine::PlayerPrefs::SetString("PLAYER_DATA", R"({"completedObjectives":["win_battles_1"],"level":1})");
    ASSERT_TRUE(w.world.scenes().LoadSceneNow("__BaseScene").ok());
    w.Step(2);
    EXPECT_FALSE(SignpostShown());
}

TEST_F(BaseObjectiveListener, ShowsTheSignpostAtTheStartOfABaseWhoseWoodObjectiveWasClaimed) {
    // The list differs from the other test's by gather_wood_1 alone, which ties the signpost to
    // that id.
    Engine::PlayerPrefs::SetString("PLAYER_DATA",
                                   R"({"completedObjectives":["win_battles_1","gather_wood_1"],"level":1})");
    ASSERT_TRUE(w.world.scenes().LoadSceneNow("__BaseScene").ok());
    w.Step(2);
    EXPECT_TRUE(SignpostShown());
}

} // namespace
