/*
 * Takes an objective card through progress, completion notice, reward face, claim and the change
 * to the next objective, checking what is shown and saved along the way. A gather event advances
 * the running objective, the card follows it, and a tap on the reward face starts the claim that
 * pays into the save and sends coin icons towards the counter. Delays are asserted as counts of
 * quarter-second frames, so one second is four steps. The classes under test keep static state,
 * which the fixture resets before and after a test, and an objective has to be started before
 * gathering counts towards it.
 */
#include "tests/game/ui/hud/HudFixture.h"

#include <string>

#include "engine/time/Time.h"
#include "game/base/buildings/BaseManager.h"
#include "game/foundation/core/Pool.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/HapticFeedback.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIObjective.h"
#include "game/ui/UIPointerManager.h"
#include "game/ui/UIRateUsPopup.h"
#include "tests/game/progression/ObjectiveTestScene.h"

namespace HudTests {
namespace {

// A bare object without components is enough, because the tests count pooled coins and do not look
// at how one is drawn.
constexpr const char* kCoin = R"({ "objects": [ { "id": "v", "name": "Coin" } ] })";

// The base HUD's card over a list of two gathering objectives, a gold counter and the coin icons,
// stepped in quarter seconds.
class ObjectiveCardTest : public HudTest {
protected:
    // The expected frame counts depend on this length: at 0.125 s the one-second wait before the
    // reward face would take eight frames instead of four.
    ObjectiveCardTest() : HudTest(0.25f) {}

    void SetUp() override {
        HudTest::SetUp();
        // Static state outlives a fixture object, so it is cleared before the new controller and
        // card exist.
        ObjectiveController::ResetForTests();
        UIObjective::ResetForTests();
        HapticFeedback::ResetForTests();
        // This entry is also the key by which ActiveCoins finds the pool of flying icons, so both
        // must use the same map slot.
        database->resourceVisualMap[Resource::Type::Gold] = AddTemplate("visuals/gold", kCoin);
        The::BaseManager = w.world.CreateGameObject("Base")->AddComponent<BaseManager>();
        The::UIPointerManager = w.world.CreateGameObject("Pointers")->AddComponent<UIPointerManager>();
        controller = w.world.CreateGameObject("Objectives")->AddComponent<ObjectiveController>();
        The::ObjectiveController = controller;
        // The order matters: the wood objective runs first and the stone one is what a successful
        // claim moves on to.
        UseList({ObjectiveTests::Gain("gather_wood_1", Resource::Type::Wood, 3),
                 ObjectiveTests::Gain("gather_stone_1", Resource::Type::Stone, 2)});

        Engine::GameObject* counter = w.world.CreateGameObject("Inventory", &manager->transform());
        Engine::RectTransform::Ensure(*counter);
        inventory = counter->AddComponent<UIInventory>();

        // The two faces are siblings under the root. The tutorial finger and claim effect hang on
        // the root itself, so switching faces does not switch them, while the reward finger
        // belongs to the reward face.
        Engine::GameObject* root = w.world.CreateGameObject("ObjectiveCard", &manager->transform());
        Engine::RectTransform::Ensure(*root);
        Engine::GameObject* face = w.world.CreateGameObject("ObjectiveInfo", &root->transform());
        Engine::GameObject* reward = w.world.CreateGameObject("RewardInfo", &root->transform());
        // The reward face starts hidden, so a later active flag can only come from the code under
        // test.
        reward->SetActive(false);
        card = root->AddComponent<UIObjective>();
        card->objectiveInfo = &Engine::RectTransform::Ensure(*face);
        card->rewardInfo = &Engine::RectTransform::Ensure(*reward);
        card->progressFill = w.world.CreateGameObject("Fill", &face->transform())->AddComponent<Engine::Image>();
        card->description = NewText("Description", &face->transform());
        card->progressText = NewText("Progress", &face->transform());
        card->rewardAmount = NewText("RewardAmount", &reward->transform());
        card->iconImage = w.world.CreateGameObject("Icon", &face->transform())->AddComponent<Engine::Image>();
        card->defaultIcon = "Icon_Objective";
        card->tutorialFinger = w.world.CreateGameObject("TutorialFinger", &root->transform());
        card->rewardFinger = w.world.CreateGameObject("RewardFinger", &reward->transform());
        card->rewardFinger->SetActive(false);
        card->rewardClaimVfx = w.world.CreateGameObject("ClaimVfx", &root->transform());
        card->rewardClaimVfx->SetActive(false);
        // The first frame runs after the references above are set, and the tests begin with that
        // frame already behind them.
        w.Step();
    }
    void TearDown() override {
        UIObjective::ResetForTests();
        ObjectiveController::ResetForTests();
        HapticFeedback::ResetForTests();
        HudTest::TearDown();
    }

    // Replaces the controller's whole list. A test that wants other objectives calls this before
    // TryStartNextObjective, as the last-claim test does.
    void UseList(std::vector<std::shared_ptr<const ObjectiveData>> entries) {
        auto list = std::make_shared<ObjectiveListData>();
        list->objectives = std::move(entries);
        controller->objectiveList = list;
    }
    // Raises the change event directly and makes no call to the saved inventory, so progress can
    // be driven without first stocking a resource.
    static void Gather(Resource::Type type, int amount) { GameEvents::OnResourceAmountChangedBy.Invoke(type, amount); }
    bool RewardFace() const { return card->rewardInfo->gameObject().activeSelf(); }
    bool ObjectiveFace() const { return card->objectiveInfo->gameObject().activeSelf(); }
    // An empty string stands for no current objective, which keeps comparisons with an id free of
    // null checks.
    std::string ShownId() const { return card->CurrentObjective() ? card->CurrentObjective()->data->objectiveId : ""; }
    int SavedGold() const { return SaveController::Inventory().GetResourceCount(Resource::Type::Gold); }
    // Returns an empty string while the counter has no gold row, so a test can compare the row
    // before and after a payment even if it did not exist at first.
    std::string GoldRow() const {
        Engine::Text* row = inventory->GetRow(Resource::Type::Gold);
        return row ? row->text() : "";
    }
    // Steps until the predicate holds; the number of frames, or -1 within the limit.
    template <class F> int FramesUntil(F holds, int limit = 80) {
        // Steps before testing, so a predicate that already holds still yields 1. The default
        // limit of 80 frames is 20 seconds.
        for (int frame = 1; frame <= limit; ++frame) {
            w.Step();
            if (holds()) return frame;
        }
        return -1;
    }
    // Completes the running wood objective and steps to the reward finger.
    void ReachRewardFace() {
        Gather(Resource::Type::Wood, 3);
        // Four frames of 0.25 s make the one-second wait. ASSERT_EQ returns from the enclosing
        // function without a value, so this helper has to be void.
        ASSERT_EQ(FramesUntil([&] { return RewardFace(); }), 4);
    }
    int ActiveCoins() {
        auto* pool = PoolManager::GetPool<Engine::GameObject>(database->resourceVisualMap[Resource::Type::Gold]);
        // A missing pool counts as zero, which covers the case where no coin was ever spawned.
        return pool ? static_cast<int>(pool->activeObjects.size()) : 0;
    }

    ObjectiveController* controller = nullptr;
    UIObjective* card = nullptr;
    UIInventory* inventory = nullptr;
};

TEST_F(ObjectiveCardTest, TheStartedObjectiveShowsItsFaceTextsAndDefaultIconWithTheTutorialFinger) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    EXPECT_EQ(ShownId(), "gather_wood_1");
    EXPECT_TRUE(ObjectiveFace());
    EXPECT_FALSE(RewardFace());
    EXPECT_EQ(card->description->text(), "GET WOOD");
    // The denominator is the amount given to Gain in SetUp, and nothing has been gathered yet.
    EXPECT_EQ(card->progressText->text(), "0/3");
    EXPECT_EQ(card->iconImage->sprite, "Icon_Objective");
    EXPECT_TRUE(card->tutorialFinger->activeSelf());
    // The amount is filled in at the start, although the reward face that holds this text is still
    // hidden.
    EXPECT_EQ(card->rewardAmount->text(), "10");
}

TEST_F(ObjectiveCardTest, TheBarEasesTowardsTheProgressAtRateSixAlsoWhileTheCardIsHidden) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    card->gameObject().SetActive(false);
    Gather(Resource::Type::Wood, 1);
    // Read before any step, so the text must be set by the event itself and not by a per-frame
    // update.
    EXPECT_EQ(card->progressText->text(), "1/3") << "progress reaches an inactive card";
    card->gameObject().SetActive(true);
    // The step is 0.25 * 6 = 1.5 of the remaining distance, which has to be capped at 1, or the
    // bar would overshoot one third.
    w.Step();
    // One quarter second at rate 6 is more than the whole way: the bar lands on the target.
    EXPECT_FLOAT_EQ(card->progressFill->fillAmount(), 1.0f / 3.0f);
}

TEST_F(ObjectiveCardTest, TheRewardFaceComesOneSecondAfterTheNoticeAndItsFingerThreeRealSecondsLater) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    Gather(Resource::Type::Wood, 3);
    w.Step();
    EXPECT_TRUE(card->CompleteSequencePlaying()) << "the notice comes in the next frame";
    EXPECT_TRUE(ObjectiveFace());
    // With the notice's frame these make three frames, or 0.75 s, still short of the second.
    w.Step(2);
    EXPECT_FALSE(RewardFace());
    w.Step();
    EXPECT_TRUE(RewardFace()) << "four quarter-second frames from the notice's frame on";
    EXPECT_FALSE(ObjectiveFace());
    EXPECT_FALSE(card->CompleteSequencePlaying());
    // The finger's call is made in the tween slot, so it counts from the next frame, in real time.
    scenes->SetTimeScale(0.0f);
    // Eleven frames are 2.75 s and the twelfth reaches 3 s. With game time frozen, only a
    // real-time delay can get there.
    w.Step(11);
    EXPECT_FALSE(card->rewardFinger->activeSelf());
    w.Step();
    EXPECT_TRUE(card->rewardFinger->activeSelf());
}

TEST_F(ObjectiveCardTest, AClaimPaysTheCoinsAtOnceFliesOneIconEachAndShowsTheNextObjectiveHalfASecondLater) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    ReachRewardFace();
    // Amounts are compared with the balance before the tap, so the test does not depend on what
    // the save starts with.
    const int before = SavedGold();
    const std::string rowBefore = GoldRow();
    card->OnClick();
    EXPECT_EQ(SaveController::Player().completedObjectives, (std::vector<std::string>{"gather_wood_1"}));
    EXPECT_TRUE(card->rewardClaimVfx->activeSelf());
    w.Step();
    // The payment goes to the save in one sum, so it does not hinge on the animation finishing;
    // only the visible counter waits for the icons.
    EXPECT_EQ(SavedGold(), before + 10) << "saved before any icon lands";
    EXPECT_EQ(ActiveCoins(), 10);
    EXPECT_EQ(GoldRow(), rowBefore) << "the counter is blocked while the icons fly";
    w.Step();
    EXPECT_EQ(ShownId(), "gather_stone_1") << "0.5 s after the tap";
    EXPECT_TRUE(ObjectiveFace());
    EXPECT_FALSE(card->rewardClaimVfx->activeSelf());
    // The icons start with the frame after the reward's: the first lands at 1.15 s, the last, 0.135 s
    // later, at 1.285 s, in the sixth frame.
    w.Step(3);
    // Five frames after the tap the icons have flown for four, or 1.0 s, less than the 1.15 s the
    // first one needs.
    EXPECT_EQ(GoldRow(), rowBefore);
    w.Step();
    // At 1.25 s the first icons have landed but the last, due at 1.285 s, has not, so the full
    // total must not show yet. The brackets delimit the number, so that 10 is not found inside
    // 110.
    EXPECT_EQ(GoldRow().find(">" + std::to_string(before + 10) + "<"), std::string::npos) << GoldRow();
    w.Step();
    EXPECT_NE(GoldRow().find(">" + std::to_string(before + 10) + "<"), std::string::npos) << GoldRow();
    EXPECT_EQ(ActiveCoins(), 0);
}

TEST_F(ObjectiveCardTest, TapsDuringEitherSequenceAreIgnoredAndAClaimedCardNeverPaysTwice) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    Gather(Resource::Type::Wood, 3);
    w.Step();
    // This tap falls in the one-second wait, when the objective is complete but the reward face is
    // not up.
    card->OnClick();
    EXPECT_FALSE(card->RewardSequencePlaying()) << "a tap during the completion sequence";
    w.Step(3);
    ASSERT_TRUE(RewardFace());
    const int before = SavedGold();
    // Two taps in one frame and a third a frame later, inside the half second before the next
    // objective, must add up to one payment of 10 and one completed id.
    card->OnClick();
    card->OnClick();
    w.Step();
    card->OnClick();
    w.Step(3);
    EXPECT_EQ(SavedGold(), before + 10);
    EXPECT_EQ(SaveController::Player().completedObjectives.size(), 1u);
}

TEST_F(ObjectiveCardTest, TheLastClaimHidesTheCardAndLaterTapsPayNothing) {
    // With a single entry the claim has no successor, which is the case that hides the card
    // instead of changing its texts.
    UseList({ObjectiveTests::Gain("gather_wood_1", Resource::Type::Wood, 3)});
    ASSERT_TRUE(controller->TryStartNextObjective());
    ReachRewardFace();
    const int before = SavedGold();
    card->OnClick();
    w.Step(2);
    // Two frames are the same half second after which another objective would have appeared.
    EXPECT_FALSE(card->gameObject().activeSelf());
    card->OnClick();
    w.Step(2);
    EXPECT_EQ(SavedGold(), before + 10);
}

TEST_F(ObjectiveCardTest, PauseHoldsTheRewardFaceAndTheClaimUntilItClears) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    UIObjective::pause = true;
    Gather(Resource::Type::Wood, 3);
    // Three seconds pass, three times the normal wait, so a delay that ignored the pause would
    // show the face.
    w.Step(12);
    EXPECT_FALSE(RewardFace());
    UIObjective::pause = false;
    // The real-time poll resumes in the next frame, before that frame's tweens.
    EXPECT_EQ(FramesUntil([&] { return RewardFace(); }), 4);

    const int before = SavedGold();
    UIObjective::pause = true;
    card->OnClick();
    w.Step(8);
    // The tap is held, not dropped: after two paused seconds nothing is paid or recorded, yet the
    // claim goes through later without a second tap.
    EXPECT_EQ(SavedGold(), before);
    EXPECT_TRUE(SaveController::Player().completedObjectives.empty());
    UIObjective::pause = false;
    w.Step();
    EXPECT_EQ(SaveController::Player().completedObjectives, (std::vector<std::string>{"gather_wood_1"}));
    EXPECT_EQ(SavedGold(), before + 10) << "claimed and paid in the frame the poll resumes";
}

TEST_F(ObjectiveCardTest, AnObjectiveCompleteAtItsStartShowsTheRewardFaceOneSecondAfterTheNextFramesNotice) {
    // The saved value 5 exceeds the target of 3, as when progress is restored past the goal. The
    // objective face still comes first, and the wait is the usual four frames.
    SaveController::Player().currentObjectiveIntValue = 5;
    ASSERT_TRUE(controller->TryStartNextObjective());
    EXPECT_TRUE(ObjectiveFace());
    EXPECT_EQ(FramesUntil([&] { return RewardFace(); }), 4);
}

TEST_F(ObjectiveCardTest, OnlyATapOnTheObjectiveFaceEndsTheTutorialFinger) {
    ASSERT_TRUE(controller->TryStartNextObjective());
    ReachRewardFace();
    card->OnClick();
    // The claim itself works here; only the tutorial flag stays unset, so the finger carries over
    // to the next objective.
    EXPECT_FALSE(SaveController::Tutorial().objectivePressed) << "a first tap on the reward face";
    EXPECT_TRUE(card->tutorialFinger->activeSelf());
    w.Step(2);
    ASSERT_EQ(ShownId(), "gather_stone_1");
    EXPECT_TRUE(card->tutorialFinger->activeSelf());
    card->OnClick();
    EXPECT_TRUE(SaveController::Tutorial().objectivePressed);
    EXPECT_FALSE(card->tutorialFinger->activeSelf());
}

TEST_F(ObjectiveCardTest, ARewardOfNothingFliesNoIconAndLeavesTheCounterFree) {
    // A negative configured reward is raised to zero by CoinReward, so the claim completes without
    // lowering the balance.
    HalvaneSpace::HalvaneManager::remoteConfig.objective_coin_reward = -4;
    ASSERT_TRUE(controller->TryStartNextObjective());
    ReachRewardFace();
    EXPECT_EQ(UIObjective::CoinReward(), 0);
    const int before = SavedGold();
    card->OnClick();
    w.Step();
    EXPECT_EQ(SavedGold(), before) << "a negative reward takes nothing away";
    EXPECT_EQ(ActiveCoins(), 0);
    // Adding to the save and then refreshing the row shows that the counter accepts updates: a
    // block left waiting for icons that never fly would keep the old text.
    SaveController::Inventory().AddResource(Resource::Type::Gold, 7);
    inventory->UpdateResource(Resource::Type::Gold, 7);
    EXPECT_NE(GoldRow().find(">" + std::to_string(before + 7) + "<"), std::string::npos) << GoldRow();
}

TEST_F(ObjectiveCardTest, ClaimingTheRateObjectiveOpensThePausedRatePopupAndTheNextWaitsForItsClose) {
    // The id must equal that of the claimed objective; this is what links the popup to the first
    // claim.
    HalvaneSpace::HalvaneManager::remoteConfig.rate_us_show_after_objectives = "gather_wood_1";
    ASSERT_TRUE(controller->TryStartNextObjective());
    ReachRewardFace();
    card->OnClick();
    auto* rate = PopupOf<UIRateUsPopup>();
    EXPECT_TRUE(Shown(rate));
    EXPECT_EQ(TimeScale(), 0.0f);
    // Two real seconds pass at time scale zero. The half-second wait runs on game time, so the
    // card stays on the wood objective.
    w.Step(8);
    EXPECT_EQ(ShownId(), "gather_wood_1");
    rate->OnClose();
    EXPECT_EQ(TimeScale(), 1.0f);
    // One frame after the close is 0.25 s of game time, half the wait; the second frame completes
    // it.
    w.Step();
    EXPECT_EQ(ShownId(), "gather_wood_1");
    w.Step();
    EXPECT_EQ(ShownId(), "gather_stone_1") << "0.5 s of game time after the close";
}

} // namespace
} // namespace HudTests
