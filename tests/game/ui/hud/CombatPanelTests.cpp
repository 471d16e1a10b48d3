/*
 * Checks the combat panel's timed objective and begin button, and the floating text from spawn to
 * destruction. Both fixtures extend HudTest: one assembles a panel in code, the other puts a JSON
 * template into the database for Spawn to copy. Timing is checked by stepping frames of 1/60 s to
 * just before and just after the expected moment.
 */
#include "tests/game/ui/hud/HudFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/ui/hud/UICombatPanel.h"
#include "game/ui/world/UIFloatingText.h"

namespace HudTests {
namespace {

class CombatPanelTest : public HudTest {
protected:
    // The base SetUp must run first, as it provides w and manager. The button and the objective
    // start inactive, so a later active state shows that the panel turned them on.
    void SetUp() override {
        HudTest::SetUp();
        Engine::GameObject* object = w.world.CreateGameObject("CombatPanel", &manager->transform());
        Engine::RectTransform::Ensure(*object);
        object->AddComponent<Engine::CanvasGroup>();
        panel = object->AddComponent<UICombatPanel>();
        panel->scenario = NewText("Scenario", &object->transform());
        Engine::GameObject* button = w.world.CreateGameObject("Begin", &object->transform());
        Engine::RectTransform::Ensure(*button);
        panel->combatInitButton = button->AddComponent<Engine::Button>();
        button->SetActive(false);
        panel->combatObjective = w.world.CreateGameObject("Objective", &object->transform());
        panel->combatObjective->SetActive(false);
    }
    UICombatPanel* panel = nullptr;
};

// At 60 frames a second, 3.5 s is 210 frames. The checks sit at 209 and 211, one frame to either
// side, so rounding in the summed frame times cannot tip them. Scale 0 would stop a delay counted
// in game time.
TEST_F(CombatPanelTest, InitHidesTheScenarioAndShowsTheObjectiveAfterThreeAndAHalfUnscaledSeconds) {
    panel->Init();
    EXPECT_FALSE(panel->scenario->gameObject().activeSelf());
    scenes->SetTimeScale(0.0f);
    w.Step(209);
    EXPECT_FALSE(panel->combatObjective->activeSelf());
    w.Step(2);
    EXPECT_TRUE(panel->combatObjective->activeSelf());
}

TEST_F(CombatPanelTest, TheBeginButtonKeepsOnlyTheLatestCallbackAndPopsInAndOutInGameTime) {
    int first = 0;
    int second = 0;
    panel->ShowCombatInitButton([&] { ++first; });
    // The second call must replace the first callback, not add to it: one click then runs second
    // once and first not at all.
    panel->ShowCombatInitButton([&] { ++second; });
    Engine::Button& button = *panel->combatInitButton;
    EXPECT_TRUE(button.gameObject().activeSelf());
    EXPECT_TRUE(button.interactable);
    button.onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    w.Step(10);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    // The button refuses input at once but stays active while it shrinks. It is still there after
    // 8 frames (about 0.13 s) and gone after 10 (about 0.17 s).
    panel->HideCombatInitButton();
    EXPECT_FALSE(button.interactable);
    w.Step(8);
    EXPECT_TRUE(button.gameObject().activeSelf());
    w.Step(2);
    EXPECT_FALSE(button.gameObject().activeSelf());
}

class FloatingTextTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Static state of the class would otherwise carry over from an earlier test.
        UIFloatingText::ResetForTests();
        // A single object carries the text, the fitter and the component, so both references point
        // back to its own id "t".
        database->uiFloatingText =
            AddTemplate("ui/floating", R"({ "objects": [ { "id": "t", "name": "Floating",
            "components": [ { "type": "RectTransform" }, { "type": "Text" }, { "type": "ContentSizeFitter" },
                            { "type": "UIFloatingText", "fields": { "text": { "ref": "t", "component": "Text" },
                                                                    "fitter": { "ref": "t", "component": "ContentSizeFitter" } } } ] } ] })");
        Engine::GameObject* parent = w.world.CreateGameObject("Slot", &manager->transform());
        slot = &Engine::RectTransform::Ensure(*parent);
        slot->SetSizeDelta({300, 90});
    }
    Engine::RectTransform* slot = nullptr;
};

TEST_F(FloatingTextTest, FitsInItsParentRisesFadesAndIsDestroyed) {
    // A colour of all zeros counts as none given, and the text turns out white. With a parent and
    // the last argument true, the text takes the parent's 300 by 90 size and scales its font, so
    // the fitter must be off or it would resize the rectangle.
    UIFloatingText* text =
        UIFloatingText::Spawn("Level 3", slot, {0, 10}, 40, Engine::Color{0, 0, 0, 0}, true);
    ASSERT_NE(text, nullptr);
    // This handle turns false when the object is destroyed; the plain pointer text would dangle by
    // the last check.
    Engine::Ref<Engine::GameObject> object(&text->gameObject());
    EXPECT_EQ(text->transform().parent(), &slot->transform());
    EXPECT_EQ(text->text->text(), "Level 3");
    EXPECT_EQ(text->text->color(), Engine::Color::white());
    EXPECT_TRUE(text->text->enableAutoSizing);
    EXPECT_FALSE(text->fitter->enabled());
    EXPECT_EQ(text->text->rectTransform().sizeDelta(), (Engine::Vector2{300, 90}));
    // 30 frames are 0.5 s, in which the text rises 100 units from its starting offset of 10 to
    // 110. The fade starts at 0.7 s and is nearly done at 60 frames, while the object still
    // exists; two frames later it is gone.
    w.Step(30);
    EXPECT_NEAR(text->text->rectTransform().anchoredPosition().y, 110.0f, 1e-3f) << "half way up at 0.5 s";
    EXPECT_FLOAT_EQ(text->text->alpha(), 1.0f) << "the fade waits 0.7 s";
    w.Step(30);
    ASSERT_TRUE(object);
    EXPECT_LT(text->text->alpha(), 0.01f);
    w.Step(2);
    EXPECT_FALSE(object) << "destroyed when the fade ends";
}

// Without a parent there is no size to fit, so the same last argument leaves auto sizing off and
// the fitter on. Without a template, Spawn returns null and logs a warning, so its callers must
// expect null.
TEST_F(FloatingTextTest, WithoutAParentItFloatsOnTheCanvasAndWithoutATemplateNothingShows) {
    UIFloatingText* text = UIFloatingText::Spawn("+1", nullptr, {}, 40, Engine::Color{1, 0, 0, 1}, true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->transform().parent(), &manager->GetCanvas()->transform());
    EXPECT_TRUE(text->fitter->enabled());
    EXPECT_FALSE(text->text->enableAutoSizing);
    database->uiFloatingText = nullptr;
    EXPECT_EQ(UIFloatingText::Spawn("+1", slot, {}, 40, Engine::Color{}, false), nullptr);
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "no uiFloatingText"));
}

} // namespace
} // namespace HudTests
