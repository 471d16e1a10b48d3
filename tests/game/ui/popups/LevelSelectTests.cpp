/*
 * Checks the level selection popup: which button it targets, how far the corruption bar reaches,
 * where the list scrolls to and what a click does. Make builds the popup with a column of buttons
 * at known heights, and Open shows it after a test has set the scenario index in the save. That
 * index counts from 1 and names the next battle, so index 4 means three buttons complete and the
 * fourth targeted. The first opening runs a short transition, which the tests follow in
 * quarter-second frames; later openings only scroll.
 */
#include "tests/game/ui/popups/PopupFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/base/buildings/BaseManager.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/ui/UILevelSelectButton.h"
#include "game/ui/UILevelSelectPopup.h"
#include "game/ui/world/UIFloatingText.h"

namespace PopupTests {
namespace {

using State = UILevelSelectButton::State;

constexpr float kButtonStep = 200.0f;
constexpr float kViewHeight = 800.0f;
// Not a height that the popup works out in these tests (25, 425, 625 or the full 2000), so finding
// it unchanged proves that the bar was not touched.
constexpr float kAuthoredCorruption = 50.0f;

// The level popup: a scroll view 800 high over a column of buttons 200 apart from the content's
// bottom (button i at y = 100 + 200 i), a corruption bar and the jump controls; quarter-second frames.
class LevelSelectTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Floating texts keep static state, so it is cleared before and after each test.
        UIFloatingText::ResetForTests();
        database = std::make_shared<GameResourcesData>();
        database->uiFloatingText = w.world.templates().Add("ui/floating", nlohmann::json::parse(R"(
            { "id": "t", "name": "Floating",
              "components": [ { "type": "RectTransform" }, { "type": "Text" },
                              { "type": "UIFloatingText", "fields": { "text": { "ref": "t", "component": "Text" } } } ] })"));
        auto* resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
        The::BaseManager = w.world.CreateGameObject("Base")->AddComponent<BaseManager>();
        vfx = w.world.templates().Add("ui/complete_vfx",
                                      nlohmann::json::parse(R"({ "id": "v", "name": "CompleteVfx" })"));
    }
    void TearDown() override {
        The::Resources = nullptr;
        UIFloatingText::ResetForTests();
        PopupTest::TearDown();
    }

    // Call it once per test, before Open. The buttons go into `buttons_` from the bottom of the
    // column up, so index i is level i + 1. The popup is not handed that list and has to find the
    // buttons for itself.
    void Make(int buttons) {
        popup = AddPopup<UILevelSelectPopup>("LevelSelect");
        Engine::GameObject* view = NewWidget("Scroll", &popup->transform());
        Engine::RectTransform::Ensure(*view).SetSizeDelta({1000.0f, kViewHeight});
        scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->horizontal = false;
        // With inertia off and movement unrestricted, the content stays where it is put. The jump
        // control test needs this: it moves the content to 699, beyond the 600 at which the
        // popup's own scrolling stops.
        scroll->inertia = false;
        scroll->movementType = Engine::ScrollRect::MovementType::Unrestricted;
        Engine::GameObject* viewport = NewWidget("Viewport", &view->transform());
        Engine::RectTransform::Ensure(*viewport).SetSizeDelta({1000.0f, kViewHeight});
        Engine::GameObject* content = NewWidget("Content", &viewport->transform());
        Engine::RectTransform& contentRect = Engine::RectTransform::Ensure(*content);
        contentRect.SetSizeDelta({1000.0f, kButtonStep * static_cast<float>(buttons)});
        scroll->viewport = &Engine::RectTransform::Ensure(*viewport);
        scroll->content = &contentRect;
        Engine::GameObject* bar = NewWidget("Corruption", &content->transform());
        Engine::RectTransform& barRect = Engine::RectTransform::Ensure(*bar);
        // Both anchors lie on the content's bottom edge, so sizeDelta.y is the bar's height and
        // can be compared directly with the buttons' y positions.
        barRect.SetAnchorsAndSize({0.5f, 0.0f}, {0.5f, 0.0f}, {100.0f, kAuthoredCorruption}, {0.0f, 0.0f});
        popup->corruption = &barRect;
        popup->scrollRectEx = scroll;
        popup->jumpToCurrent = NewWidget("JumpToCurrent", &popup->transform());
        popup->upArrow = NewWidget("Up", &popup->transform());
        popup->downArrow = NewWidget("Down", &popup->transform());
        for (int i = 0; i < buttons; ++i) {
            Engine::GameObject* object = NewWidget("Level" + std::to_string(i + 1), &content->transform());
            Engine::RectTransform::Ensure(*object).SetAnchorsAndSize(
                {0.5f, 0.0f}, {0.5f, 0.0f}, {180.0f, 180.0f}, {0.0f, 100.0f + kButtonStep * static_cast<float>(i)});
            object->AddComponent<Engine::Button>();
            auto* button = object->AddComponent<UILevelSelectButton>();
            button->defaultIcon = NewWidget("Default", &object->transform());
            button->targetIcon = NewWidget("Target", &object->transform());
            button->completedIcon = NewWidget("Completed", &object->transform());
            button->levelText = NewWidget("Label", &object->transform())->AddComponent<Engine::Text>();
            button->completeVfxPrefab = vfx;
            buttons_.push_back(button);
        }
    }
    void Open() { manager->ShowPopup<UILevelSelectPopup>(true, false, false, false, false); }
    std::vector<State> States() const {
        std::vector<State> states;
        for (auto* b : buttons_) states.push_back(b->GetState());
        return states;
    }
    float Corruption() const { return popup->corruption->sizeDelta().y; }
    float ContentY() const { return scroll->content->anchoredPosition().y; }
    // Counts the live effect objects directly under a button, recognised by the name in the
    // effect's template. Renaming the template's root would turn the count into 0.
    int Effects(const UILevelSelectButton* b) const {
        int count = 0;
        for (Engine::Transform* child : b->transform().children())
            if (child->gameObject().name == "CompleteVfx" && child->gameObject().IsAlive()) ++count;
        return count;
    }
    // Builds the expected states from the bottom up: Column(2, 2, 5) is two complete, one targeted
    // and two default. A `targeted` of -1 leaves none targeted, as before the transition ends.
    // Both numbers must fit within `total`, since the indexing is unchecked.
    static std::vector<State> Column(int complete, int targeted, int total) {
        std::vector<State> states(static_cast<size_t>(total), State::Default);
        for (int i = 0; i < complete; ++i) states[static_cast<size_t>(i)] = State::Complete;
        if (targeted >= 0) states[static_cast<size_t>(targeted)] = State::Targeted;
        return states;
    }

    std::shared_ptr<GameResourcesData> database;
    Engine::TemplateRef vfx;
    UILevelSelectPopup* popup = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    std::vector<UILevelSelectButton*> buttons_;
};

TEST_F(LevelSelectTest, WithNoBattleWonTheFirstButtonIsTargetedAfterTheTransitionAndTheBarGrowsToIt) {
    // Index 1 is the first battle, so there is no won button for the transition to start from.
    SaveController::General().scenarioIndex = 1;
    Make(5);
    Open();
    EXPECT_EQ(popup->toButton.Get(), buttons_[0]);
    EXPECT_FALSE(popup->fromButton);
    EXPECT_EQ(Corruption(), kAuthoredCorruption) << "left as authored";
    EXPECT_EQ(States(), Column(0, -1, 5));
    EXPECT_EQ(buttons_[2]->levelText->text(), "LEVEL 3");
    w.Step(2);
    EXPECT_EQ(States(), Column(0, -1, 5));
    w.Step();
    EXPECT_EQ(States(), Column(0, 0, 5)) << "targeted at 0.75 s";
    // The bar stops 75 below the centre of the targeted button: 100 - 75 = 25.
    EXPECT_FLOAT_EQ(Corruption(), 100.0f - 75.0f);
}

TEST_F(LevelSelectTest, FourthLevelOfTenTheLastWonAnimatesAtAQuarterSecondAndTheNextIsTargetedAtThreeQuarters) {
    SaveController::General().scenarioIndex = 4;
    Make(10);
    Open();
    EXPECT_EQ(popup->fromButton.Get(), buttons_[2]);
    EXPECT_EQ(popup->toButton.Get(), buttons_[3]);
    EXPECT_EQ(States(), Column(3, -1, 10));
    // On opening, the bar stands at the last won button, index 2 at y = 100 + 400 = 500, less 75.
    // After the transition it reaches the target, index 3 at y = 700, for a height of 625.
    EXPECT_FLOAT_EQ(Corruption(), 500.0f - 75.0f);
    EXPECT_EQ(Effects(buttons_[2]), 0);
    EXPECT_TRUE(buttons_[2]->completedIcon->activeSelf());
    w.Step();
    EXPECT_EQ(Effects(buttons_[2]), 1) << "the completion effect at 0.25 s";
    w.Step();
    // Half a second in, the target is still waiting; it changes in the next frame, at 0.75 s.
    EXPECT_EQ(buttons_[3]->GetState(), State::Default);
    w.Step();
    EXPECT_EQ(States(), Column(3, 3, 10));
    EXPECT_FLOAT_EQ(Corruption(), 700.0f - 75.0f);
    EXPECT_TRUE(buttons_[3]->targetIcon->activeSelf());
    EXPECT_TRUE(buttons_[3]->defaultIcon->activeSelf());
    EXPECT_FALSE(buttons_[3]->GetComponent<Engine::Button>()->interactable) << "started by its own control";
    EXPECT_TRUE(buttons_[4]->GetComponent<Engine::Button>()->interactable);
}

TEST_F(LevelSelectTest, AtTheMaximumLevelTheLastIsTargetedAtOnceUnderAFullBarWithoutTransition) {
    SaveController::Player().level = 99;
    ASSERT_TRUE(GameUtils::IsMaxLevel());
    // Index 11 lies beyond the ten buttons, so the target is held to the last one.
    SaveController::General().scenarioIndex = 11;
    Make(10);
    Open();
    EXPECT_EQ(popup->toButton.Get(), buttons_[9]);
    EXPECT_EQ(States(), Column(9, 9, 10));
    // The full content height, 10 times 200, without the gap of 75 that is kept below a target in
    // the other cases.
    EXPECT_FLOAT_EQ(Corruption(), 2000.0f);
    // One second is past both transition times, 0.25 s and 0.75 s, so an effect or a change of the
    // bar would have happened by now.
    w.Step(4);
    EXPECT_EQ(Effects(buttons_[8]), 0);
    EXPECT_FLOAT_EQ(Corruption(), 2000.0f);
}

// Where the content comes to rest for each target: centred on it, clamped at both ends.
struct ScrollCase {
    const char* name;
    int scenario;
    float contentY;
};

class ScrollTargetTest : public LevelSelectTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTargetTest, TheTargetComesToTheMiddleAsFarAsTheContentAllows) {
    SaveController::General().scenarioIndex = GetParam().scenario;
    Make(10);
    Open();
    // Read straight after opening, with no frame stepped, so the popup places the content at once.
    EXPECT_FLOAT_EQ(ContentY(), GetParam().contentY);
}

// Ten buttons make 2000 of content in a view of 800, so the content can move (2000 - 800) / 2 =
// 600 either way. Centring button i needs 900 - 200 i: 300 for the fourth level. The first needs
// 900 and the tenth -900, which are held to 600 and -600.
INSTANTIATE_TEST_SUITE_P(Targets, ScrollTargetTest,
                         ::testing::Values(ScrollCase{"Middle", 4, 900.0f - 600.0f},
                                           ScrollCase{"Bottom", 1, 600.0f}, ScrollCase{"Top", 10, -600.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectTest, ContentNoTallerThanTheViewDoesNotScroll) {
    SaveController::General().scenarioIndex = 4;
    // Four buttons are exactly 800 high, the same as the view, which leaves a range of zero.
    Make(4);
    Open();
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
}

TEST_F(LevelSelectTest, TheJumpControlsShowWhenTheTargetIsScrolledPastHalfTheView) {
    SaveController::General().scenarioIndex = 4;
    Make(10);
    Open();
    EXPECT_FALSE(popup->jumpToCurrent->activeSelf());
    // The target sits at the view's middle; 400 is half the view.
    const std::vector<std::tuple<float, bool, bool>> cases = {
        {300.0f + 399.0f, false, false}, {300.0f + 401.0f, true, false}, {300.0f - 401.0f, false, true}};
    for (const auto& [y, up, down] : cases) {
        scroll->content->SetAnchoredPosition({0.0f, y});
        popup->CheckShowJumpToCurrent({});
        EXPECT_EQ(popup->upArrow->activeSelf(), up) << y;
        EXPECT_EQ(popup->downArrow->activeSelf(), down) << y;
        EXPECT_EQ(popup->jumpToCurrent->activeSelf(), up || down) << y;
    }
    popup->ScrollToTarget();
    EXPECT_FLOAT_EQ(ContentY(), 300.0f);
}

TEST_F(LevelSelectTest, ASecondOpeningOnlyScrolls) {
    SaveController::General().scenarioIndex = 4;
    Make(10);
    Open();
    w.Step(4);
    popup->Hide(false);
    // Both the saved battle and the scroll position change while the popup is hidden. Reopening
    // must still show the fourth level's target and scroll back to it, so the target from the
    // first opening is kept.
    SaveController::General().scenarioIndex = 6;
    scroll->content->SetAnchoredPosition({0.0f, -500.0f});
    Open();
    w.Step(4);
    EXPECT_EQ(States(), Column(3, 3, 10));
    // Still the single effect of the first opening: the transition did not run again.
    EXPECT_EQ(Effects(buttons_[2]), 1);
    EXPECT_FLOAT_EQ(ContentY(), 300.0f);
}

TEST_F(LevelSelectTest, OneButtonAfterBattlesWonHasNoLastWonButton) {
    SaveController::General().scenarioIndex = 3;
    Make(1);
    Open();
    // Two battles are won but there is one button, so the target is held to index 0 and no button
    // is left below it to be the last won.
    EXPECT_EQ(popup->toButton.Get(), buttons_[0]);
    EXPECT_FALSE(popup->fromButton);
    EXPECT_EQ(Corruption(), kAuthoredCorruption);
}

TEST_F(LevelSelectTest, NoButtonsPrepareNothing) {
    SaveController::General().scenarioIndex = 3;
    Make(0);
    Open();
    w.Step(4);
    EXPECT_FALSE(popup->toButton);
    EXPECT_FALSE(popup->fromButton);
    EXPECT_EQ(Corruption(), kAuthoredCorruption);
}

TEST_F(LevelSelectTest, ALockedLevelOnlyTellsThePlayerToWinTheBattlesBefore) {
    SaveController::General().scenarioIndex = 2;
    Make(5);
    Open();
    // With index 2, level 4 is neither won nor next. Its click adds a floating text under the
    // button itself.
    buttons_[3]->OnClick();
    auto* floating = buttons_[3]->gameObject().GetComponentInChildren<UIFloatingText>();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->text->text(), "WIN PREVIOUS\nBATTLES FIRST");
    EXPECT_EQ(floating->text->fontSize, 38.0f);
    EXPECT_FALSE(w.world.scenes().IsLoading());
    // No save was written, which sets this click apart from one on the targeted level.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(SaveController::GENERAL_SAVE_KEY));
    buttons_[0]->OnClick();
    EXPECT_FALSE(w.world.scenes().IsLoading()) << "a won level does nothing";
}

TEST_F(LevelSelectTest, TheTargetedLevelSavesAndGoesToBattle) {
    SaveController::General().scenarioIndex = 2;
    Make(5);
    Open();
    // The button becomes targeted only in the third quarter-second frame; clicked before that it
    // would not yet start the battle.
    w.Step(3);
    ASSERT_EQ(buttons_[1]->GetState(), State::Targeted);
    buttons_[1]->OnClick();
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(SaveController::BASE_SAVE_KEY));
    // The save has been flushed and not just queued, so it is stored before the scene starts to
    // change.
    EXPECT_FALSE(Engine::PlayerPrefs::HasPendingChanges());
    EXPECT_TRUE(w.world.scenes().IsLoading());
}

TEST_F(LevelSelectTest, DebugSetReplaysTheFirstSetupForTheGivenBattle) {
    SaveController::General().scenarioIndex = 1;
    Make(5);
    Open();
    w.Step(3);
    // The argument is the button's index from 0, so 2 stores scenario index 3. Unlike a second
    // opening, this runs the whole set-up and transition again, and the new target again needs
    // three frames.
    popup->DebugSet(2);
    EXPECT_EQ(SaveController::General().scenarioIndex, 3);
    w.Step(3);
    EXPECT_EQ(States(), Column(2, 2, 5));
}

} // namespace
} // namespace PopupTests
