/*
 * Runs the developer panel in a headless world and checks its rows, its pausing of the game and
 * what its controls write to the saved player and inventory. The panel tests load a debugger from
 * JSON, step one frame and take the panel from it, then find rows by label and drive their
 * buttons, toggles and fields directly, while Tab goes through injected input. Those controls
 * change static state, so it is reset before and after each case. A second fixture gives a player
 * a walking character and checks that the speed key's boost is timed in real seconds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/base/character/BasePlayer.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/devtools/DebugUI.h"
#include "game/devtools/DebuggerBase.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/devtools/RegisterDevtoolsComponents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Engine::Color;
using Engine::GameObject;

// The base scene's debugger kept by the debug menu, with the panel the game ships.
class DebugPanelTest : public ::testing::Test {
protected:
    // The order matters. The content directory and the component types must be known before Load,
    // because the JSON names the template by path and the component by a string. keepForDebugMenu
    // must also be set first, since a debugger created without it removes its own object. The
    // panel is read only after one frame has run. A failed assertion here keeps the test body from
    // running with a null panel.
    void SetUp() override {
        ResetAll();
        run.world.SetContentDirectory(BONEHOLD_CONTENT);
        Engine::RegisterUIComponents(run.registry());
        RegisterDevtoolsComponents(run.registry());
        Debugger::keepForDebugMenu = true;
        auto roots = run.Load(R"({"objects": [{"id": "debugger", "name": "Debugger", "components": [
            {"type": "DebuggerBase", "fields": {"debugUiPrefab": {"template": "debug/debug_panel"}}}]}]})");
        debugger = roots[0]->GetComponent<DebuggerBase>();
        run.Step();
        ui = debugger->debugUi.Get();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        Debugger::ResetForTests();
        DebuggerBase::ResetForTests();
        DebuggerCombat::ResetForTests();
        SaveController::ResetForTests();
    }

    // Reads the list afresh on each call, in child order, so rows that a test adds later are
    // included and the order can be compared with the menu's.
    std::vector<GameObject*> Rows() const {
        std::vector<GameObject*> rows;
        Engine::Transform& list = ui->itemList->transform();
        for (size_t i = 0; i < list.childCount(); ++i) rows.push_back(&list.GetChild(i)->gameObject());
        return rows;
    }
    // Returns the first row whose label begins with the prefix, or null. rfind with position 0 can
    // match only at the start, so "Resource: " finds "Resource: Bone" but not "Clear Resource
    // Inventory". A prefix also keeps finding a selector row after its value has changed. Rows
    // without a label are skipped.
    GameObject* RowLabelled(const std::string& prefix) const {
        for (GameObject* row : Rows())
            if (Engine::Text* label = DebugUI::Label(row); label && label->text().rfind(prefix, 0) == 0) return row;
        return nullptr;
    }
    // Raises onClick itself instead of sending pointer input, so it works while the panel is
    // hidden. Without a child name the row must carry the Button; with one, that child must exist
    // and carry it. The assertion on a null row leaves only this helper, and the calling test goes
    // on.
    static void Click(GameObject* row, const char* child = nullptr) {
        ASSERT_NE(row, nullptr);
        GameObject* target = child ? &row->transform().Find(child)->gameObject() : row;
        target->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    static std::string LabelOf(GameObject* row) { return DebugUI::Label(row)->text(); }
    // The injected press takes effect in the frame that follows, so the step belongs to the key
    // press and callers can check the result at once.
    void PressKey(Engine::KeyCode key) {
        Engine::InputSystem::Current().InjectKeyPress(key);
        run.Step();
    }
    static int Count(Resource::Type type) { return SaveController::Inventory().GetResourceCount(type); }

    TestSupport::HeadlessWorld run;
    // Plain pointers to objects that live in the world above. TearDown still runs before the world
    // is destroyed.
    DebuggerBase* debugger = nullptr;
    DebugUI* ui = nullptr;
};

// PrintTo writes these as numbers in failure messages: Button is 0, Toggle 1, LeftRight 2 and
// TextInput 3.
enum class RowKind { Button, Toggle, LeftRight, TextInput };

// What one row is compared by. The colour stays empty for toggles and text inputs, so those rows
// are checked by label and kind alone. The defaulted comparison covers all three fields.
struct RowLook {
    std::string label;
    RowKind kind;
    std::optional<Color> color;
    bool operator==(const RowLook&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show rows readably
// when the comparison fails. It must stay in the same namespace as RowLook.
void PrintTo(const RowLook& r, std::ostream* os) {
    *os << '"' << r.label << "\" kind " << static_cast<int>(r.kind);
    if (r.color) *os << " (" << r.color->r << ", " << r.color->g << ", " << r.color->b << ", " << r.color->a << ")";
}

// Works out the kind from what the row contains, testing the more specific parts first. Whatever
// has no Toggle, no InputField and no "Left" child counts as a button and must then have a
// "Background" child with an Image. A selector takes its colour from its "Left" button.
RowLook Look(GameObject* row) {
    RowLook look{DebugUI::Label(row) ? DebugUI::Label(row)->text() : "<no label>", RowKind::Button, std::nullopt};
    if (row->GetComponent<Engine::Toggle>()) {
        look.kind = RowKind::Toggle;
    } else if (row->GetComponentInChildren<Engine::InputField>(true)) {
        look.kind = RowKind::TextInput;
    } else if (Engine::Transform* left = row->transform().Find("Left")) {
        look.kind = RowKind::LeftRight;
        look.color = left->gameObject().GetComponent<Engine::Image>()->color();
    } else {
        look.color = row->transform().Find("Background")->gameObject().GetComponent<Engine::Image>()->color();
    }
    return look;
}

const Color kRed{1, 0, 0, 1};
const Color kCyan{0, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};
const Color kYellow{1, 0.92156863f, 0.015686275f, 1};

// The base menu as a developer sees it, top to bottom.
const std::vector<RowLook> kBaseMenu = {
    {"Restart", RowKind::Button, kRed},
    {"Show Fps", RowKind::Toggle, std::nullopt},
    {"Debug Win Combat", RowKind::Button, kCyan},
    {"Level: 1", RowKind::LeftRight, kCyan},
    {"Player XP", RowKind::TextInput, std::nullopt},
    {"Set Level", RowKind::Button, kCyan},
    {"Add 100 Resources", RowKind::Button, kGreen},
    {"Resource: Bone", RowKind::LeftRight, kYellow},
    {"Amount", RowKind::TextInput, std::nullopt},
    {"Set Resource Amount", RowKind::Button, kYellow},
    {"Clear Resource Inventory", RowKind::Button, kRed},
    {"Complete All Objectives", RowKind::Button, kGreen},
    {"Skip Ads (Give Reward)", RowKind::Toggle, std::nullopt},
    {"Force No Ads", RowKind::Toggle, std::nullopt},
};

TEST_F(DebugPanelTest, TheBaseMenuListsItsRowsInOrderWithTheirLabelsAndColours) {
    std::vector<RowLook> shown;
    for (GameObject* row : Rows()) shown.push_back(Look(row));
    // Comparing the whole list at once also catches a missing, extra or swapped row, which looking
    // rows up by label would not.
    EXPECT_EQ(shown, kBaseMenu);
    // Toggle labels are white on the dark rows.
    Color white = Color::white();
    EXPECT_EQ(DebugUI::Label(RowLabelled("Show Fps"))->color(), white);
}

TEST_F(DebugPanelTest, ThePanelStartsHiddenAndTabShowsItPausingTheGameUntilItCloses) {
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    PressKey(Engine::KeyCode::Tab);
    EXPECT_TRUE(ui->gameObject().activeInHierarchy());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    PressKey(Engine::KeyCode::Tab);
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);

    PressKey(Engine::KeyCode::Tab);
    // The close button must undo the pause just as the second Tab does, so the time scale is
    // checked again on this path.
    ui->closeButton->onClick.Invoke();
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(DebugPanelTest, ClosingThePanelOverAPausedPopupLeavesTheGamePaused) {
    // The scale is already 0 before the panel opens. Closing has to bring back the value found at
    // opening, not a fixed 1, or the game would run on behind the popup.
    Engine::Time::SetTimeScale(0.0f);
    PressKey(Engine::KeyCode::Tab);
    PressKey(Engine::KeyCode::Tab);
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
}

TEST_F(DebugPanelTest, TheLevelSelectorStopsAtZeroAndStoresEachPress) {
    GameObject* row = RowLabelled("Level: ");
    Click(row, "Right");
    EXPECT_EQ(LabelOf(row), "Level: 2");
    EXPECT_EQ(SaveController::Player().level, 2);
    // From 2, the first two presses reach 1 and 0, and the other two must leave it at 0. The label
    // and the saved level are both checked, since each press updates the two.
    for (int i = 0; i < 4; ++i) Click(row, "Left");
    EXPECT_EQ(LabelOf(row), "Level: 0");
    EXPECT_EQ(SaveController::Player().level, 0);
}

TEST_F(DebugPanelTest, TheResourceSelectorWrapsBothWaysOverTheEightTypes) {
    GameObject* row = RowLabelled("Resource: ");
    // Bone is the first entry, so one step left wraps to Roast, the last. Two steps right then
    // pass Bone and reach Gold.
    Click(row, "Left");
    EXPECT_EQ(LabelOf(row), "Resource: Roast");
    Click(row, "Right");
    Click(row, "Right");
    EXPECT_EQ(LabelOf(row), "Resource: Gold");
    // Gold has index 1 of eight. Seven steps give 1 + 7 = 8, which wraps to index 0, Bone.
    for (int i = 0; i < 7; ++i) Click(row, "Right");
    EXPECT_EQ(LabelOf(row), "Resource: Bone");
}

TEST_F(DebugPanelTest, SetResourceAmountReplacesTheChosenCountAndClearEmptiesTheInventory) {
    SaveController::Inventory().AddResource(Resource::Type::Gold, 5);
    SaveController::Inventory().AddResource(Resource::Type::Wood, 9);
    // One step right moves the selector from Bone to Gold, the type that the amount is then
    // written to. Gold must go from 5 to 42, not to 47, and Wood must keep its 9.
    Click(RowLabelled("Resource: "), "Right");
    RowLabelled("Amount")->GetComponentInChildren<Engine::InputField>(true)->SetText("42");
    Click(RowLabelled("Set Resource Amount"));
    EXPECT_EQ(Count(Resource::Type::Gold), 42);
    EXPECT_EQ(Count(Resource::Type::Wood), 9);

    // Text that is not a whole number keeps the working amount.
    RowLabelled("Amount")->GetComponentInChildren<Engine::InputField>(true)->SetText("7x");
    Click(RowLabelled("Set Resource Amount"));
    EXPECT_EQ(Count(Resource::Type::Gold), 42);

    Click(RowLabelled("Clear Resource Inventory"));
    // The resource types run from 1 to 8, so the cast covers the whole inventory; the streamed
    // number tells which type failed.
    for (int type = 1; type <= 8; ++type) EXPECT_EQ(Count(static_cast<Resource::Type>(type)), 0) << type;
}

TEST_F(DebugPanelTest, PlayerXpTakesOnlyWholeNumbers) {
    SaveController::Player().xp = 30;
    Engine::InputField* field = RowLabelled("Player XP")->GetComponentInChildren<Engine::InputField>(true);
    // Each refused text must leave the 30 set directly above. The list covers letters, trailing
    // characters, empty text, a sign without digits, a double sign, a space between digits and a
    // number too large for 64 bits.
    for (const char* bad : {"abc", "12a", "", "+", "+-3", "1 2", "99999999999999999999"}) {
        field->SetText(bad);
        EXPECT_EQ(SaveController::Player().xp, 30) << bad;
    }
    // This value does not fit in 32 bits, so it shows that neither the parsing nor the saved field
    // cuts it down. The field stores on each text change, with no button press.
    field->SetText("123456789012");
    EXPECT_EQ(SaveController::Player().xp, 123456789012);
    // Spaces around the number and a single leading plus are accepted, unlike the inner space and
    // the double sign above.
    field->SetText(" +7 ");
    EXPECT_EQ(SaveController::Player().xp, 7);
    field->SetText("-12");
    EXPECT_EQ(SaveController::Player().xp, -12);
}

TEST_F(DebugPanelTest, TheAdTogglesFlipTheirSwitchesAndShowFpsShowsTheCounter) {
    RowLabelled("Skip Ads")->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(DebuggerBase::skipAds);
    // Checked between the two toggles to show that the first one does not move the other's switch.
    EXPECT_FALSE(DebuggerBase::forceNoAds);
    RowLabelled("Force No Ads")->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(DebuggerBase::forceNoAds);

    ASSERT_TRUE(ui->fpsCounter);
    EXPECT_FALSE(ui->fpsCounter->activeSelf());
    RowLabelled("Show Fps")->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(ui->fpsCounter->activeInHierarchy()) << "the counter sits outside the hidden panel";
}

TEST_F(DebugPanelTest, AddHundredResourcesIsKeyR) {
    Click(RowLabelled("Add 100 Resources"));
    for (int type = 1; type <= 8; ++type) EXPECT_EQ(Count(static_cast<Resource::Type>(type)), 100) << type;
}

TEST_F(DebugPanelTest, TheIntegerSliderPassesValuesRoundedHalfToEven) {
    std::vector<int> heard;
    // The callback takes an int, so it hears 2.5 as 2 and 3.5 as 4. Rounding halves upwards would
    // give 3 for the first. The starting value 1 is shown but not announced, which is why only two
    // values are heard.
    Engine::Slider* slider = ui->CreateSlider("Count", 1, 0, 10, [&heard](int v) { heard.push_back(v); });
    ASSERT_NE(slider, nullptr);
    // The slider sits one level below its row, so the "Value" label is looked up from the slider's
    // parent.
    Engine::Text* value = DebugUI::Label(&slider->gameObject().transform().parent()->gameObject(), "Value");
    EXPECT_EQ(value->text(), "1.00");
    slider->SetValue(2.5f);
    slider->SetValue(3.5f);
    EXPECT_EQ(heard, (std::vector<int>{2, 4}));
    EXPECT_EQ(value->text(), "4.00");
}

TEST_F(DebugPanelTest, AFloatSliderShowsItsValueWithTwoDecimals) {
    std::vector<float> heard;
    Engine::Slider* slider = ui->CreateSlider("Speed", 0.5f, 0.0f, 2.0f, [&heard](float v) { heard.push_back(v); });
    Engine::Text* value = DebugUI::Label(&slider->gameObject().transform().parent()->gameObject(), "Value");
    EXPECT_EQ(value->text(), "0.50");
    slider->SetValue(1.257f);
    EXPECT_EQ(value->text(), "1.26");
    // 9 lies above the maximum of 2, so both the label and the callback get 2. The callback hears
    // 1.257 unrounded, although the label shows 1.26.
    slider->SetValue(9.0f);
    EXPECT_EQ(value->text(), "2.00");
    EXPECT_EQ(heard, (std::vector<float>{1.257f, 2.0f}));
}

TEST_F(DebugPanelTest, ACountPanelRunsItsActionThenHandsOverTheCountText) {
    // The lambdas hold the count by reference, so it must outlive the clicks. Each click changes
    // it first and then passes the label to the last callback, giving 4, 3 and 2 from a start of
    // 3. Creating the row does not call that callback.
    int count = 3;
    std::vector<std::string> seen;
    GameObject* row = ui->CreateCountPanel(
        "archer", count, [&count] { ++count; }, [&count] { --count; },
        [&](Engine::Text* text) {
            text->SetText(std::to_string(count));
            seen.push_back(text->text());
        });
    EXPECT_EQ(DebugUI::Label(row, "CountLabel")->text(), "3");
    Click(row, "Plus");
    Click(row, "Minus");
    Click(row, "Minus");
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2"}));
}

TEST_F(DebugPanelTest, ATextInputStartsSelectedWithItsTextAndPlaceholder) {
    std::vector<std::string> heard;
    Engine::InputField* field = ui->CreateTextInput("Name", "abc", Engine::InputField::ContentType::Standard,
                                                    [&heard](std::string v) { heard.push_back(std::move(v)); });
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(dynamic_cast<Engine::Text*>(field->placeholder.Get())->text(), "TYPE HERE");
    EXPECT_TRUE(heard.empty()) << "the start text is no change of the player's";
    // Unlike the start text, a reset does reach the callback.
    DebugUI::ResetTextInput(field, "xyz");
    EXPECT_EQ(heard, std::vector<std::string>{"xyz"});
}

TEST_F(DebugPanelTest, HeaderInlineAndGridPanels) {
    GameObject* header = ui->CreateHeaderPanel("Player Team");
    EXPECT_EQ(header->GetComponentInChildren<Engine::Text>(true)->text(), "Player Team");
    GameObject* inlinePanel = ui->CreateInlinePanel();
    run.Step();
    EXPECT_EQ(inlinePanel->GetComponentInChildren<Engine::Text>(true), nullptr);
    GameObject* grid = ui->CreateGrid();
    EXPECT_FALSE(grid->activeSelf());
    Engine::Transform* above = &ui->itemList->transform();
    // The grid's expected parent is three levels above the item list, so the grid lies outside the
    // list and is not one of its rows.
    for (int i = 0; i < 3; ++i) above = above->parent();
    EXPECT_EQ(grid->transform().parent(), above);
}

}  // namespace

namespace {

// The base debugger with a player whose character walks on a motor.
class SpeedKeyTest : public ::testing::Test {
protected:
    // The player and its character are in place before the debugger is created and the first frame
    // runs. keepForDebugMenu is again set before AddComponent, or the debugger would remove itself
    // and the key would do nothing.
    void SetUp() override {
        DebuggerBase::ResetForTests();
        Debugger::ResetForTests();
        Engine::RegisterPhysicsComponents(run.registry());
        RegisterPlayerComponents(run.registry());
        auto character = run.world.templates().Add("test/character", nlohmann::json::parse(
            R"({"id": "c", "name": "Character", "components": [{"type": "CharacterMotor"}, {"type": "PlayerCharacter"}]})"));
        player = run.world.CreateGameObject("Player")->AddComponent<BasePlayer>();
        The::Player = player;
        player->SetCharacter(character);
        Debugger::keepForDebugMenu = true;
        run.world.CreateGameObject("Debugger")->AddComponent<DebuggerBase>();
        run.Step();
    }
    // The global player pointer is cleared because the world holding the player is about to go,
    // and the time scale is put back because the test pauses the game.
    void TearDown() override {
        The::Player = nullptr;
        Debugger::ResetForTests();
        Engine::Time::SetTimeScale(1.0f);
    }
    float Speed() const { return player->GetCharacter()->Movement()->maxStableMoveSpeed; }

    // A frame of 0.25 s is exact in binary, so twenty of them add up to exactly 5 s without
    // rounding error.
    TestSupport::HeadlessWorld run{0.25f};
    BasePlayer* player = nullptr;
};

TEST_F(SpeedKeyTest, BRaisesTheStableMoveSpeedByTwoForFiveSecondsOfRealTimeEvenWhenPaused) {
    ASSERT_NE(player->GetCharacter(), nullptr);
    ASSERT_NE(player->GetCharacter()->Movement(), nullptr);
    const float base = Speed();
    // With the scale at 0, a wait counted in game time would never end, and the last check would
    // still see the raised speed.
    Engine::Time::SetTimeScale(0.0f);
    Engine::InputSystem::Current().InjectKeyPress(Engine::KeyCode::B);
    run.Step();
    EXPECT_FLOAT_EQ(Speed(), base + 2.0f);
    // 5 s of real time is 20 frames of 0.25 s; the wait began in the key's frame.
    run.Step(19);
    EXPECT_FLOAT_EQ(Speed(), base + 2.0f);
    // This is the twentieth frame after the key's own: 19 frames make 4.75 s, still boosted, and
    // this one reaches 5 s.
    run.Step();
    EXPECT_FLOAT_EQ(Speed(), base);
}

}  // namespace
