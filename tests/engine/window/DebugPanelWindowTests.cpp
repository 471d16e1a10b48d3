/*
 * Drives the debug panel in a real window, from key and mouse events to the save data and the
 * drawn pixels. SetUp loads a scene whose DebuggerBase makes the panel from a template, and keeps
 * a pointer to it. The helpers push input into the window and run frames so that it takes effect.
 * The test then opens the panel with Tab, types into a field and reads the picture back.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/UIView.h"
#include "game/devtools/DebugUI.h"
#include "game/devtools/DebuggerBase.h"
#include "game/devtools/RegisterDevtoolsComponents.h"
#include "game/foundation/save/SaveController.h"
#include "tests/engine/window/WindowRig.h"

namespace {

// The base debugger kept by the debug menu, with the game's panel, in a window.
class DebugPanelWindow : public WindowRig {
protected:
    void SetUp() override {
        WindowRig::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it must be
        // checked here before the world is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Debugger::ResetForTests();
        DebuggerBase::ResetForTests();
        SaveController::ResetForTests();
        w.world.SetContentDirectory(BONEHOLD_CONTENT);
        RegisterDevtoolsComponents(w.registry());
        MakeCamera({0, 8, -10}, {0, 0, 0});
        // Set after Debugger's reset and before the load that creates the debugger.
        Debugger::keepForDebugMenu = true;
        auto roots = w.Load(R"({"objects": [{"id": "debugger", "name": "Debugger", "components": [
            {"type": "DebuggerBase", "fields": {"debugUiPrefab": {"template": "debug/debug_panel"}}}]}]})");
        ui = roots[0]->GetComponent<DebuggerBase>()->debugUi.Get();
    }
    void TearDown() override {
        Debugger::ResetForTests();
        SaveController::ResetForTests();
        WindowRig::TearDown();
    }

    // The widget's rect on the reference screen.
    Engine::Rect ScreenRect(const Engine::GameObject& object) {
        // Finds the widget by its address, not its name. If it is missing the test is marked
        // failed but goes on with an empty rect.
        for (const auto& v : Engine::UIView::Collect(w.world))
            if (v.object == &object) return v.screen;
        ADD_FAILURE() << "no widget " << object.name;
        return {};
    }
    // Press and release fall in separate frames, so the key is seen as held for one frame.
    void Press(const std::string& key) {
        window->PushKey(key, true);
        Frame();
        window->PushKey(key, false);
        Frame();
    }
    void Click(Engine::Vector2 reference) {
        // Mouse events are in window pixels, while tests give points on the reference screen.
        Engine::Vector2 p = window->fit().ToWindow(reference);
        window->PushMouseButton(p.x, p.y, true);
        Frame();
        window->PushMouseButton(p.x, p.y, false);
        Frame();
    }

    DebugUI* ui = nullptr;
};

bool Dark(const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 50; }

TEST_F(DebugPanelWindow, TabShowsThePanelOverTheGameAndItsFieldTakesTypedText) {
    ASSERT_NE(ui, nullptr);
    OpenWindow();
    Frame();
    // Low on the panel, below its rows.
    const Engine::Vector2 emptyPanel{540, 200};
    EXPECT_FALSE(Dark(At(Picture(), *window, emptyPanel))) << "the hidden panel was drawn";

    Press("Tab");
    ASSERT_TRUE(ui->gameObject().activeInHierarchy());
    EXPECT_TRUE(Dark(At(Picture(), *window, emptyPanel)));

    Engine::InputField* xp = nullptr;
    // Rows are told apart by their label: the field's parent is the row, and the row's label must
    // read "Player XP".
    for (auto* field : ui->itemList->GetComponentsInChildren<Engine::InputField>())
        if (DebugUI::Label(&field->transform().parent()->gameObject())->text() == "Player XP") xp = field;
    ASSERT_NE(xp, nullptr);
    Engine::Rect rect = ScreenRect(xp->gameObject());
    Click({rect.x + rect.width / 2, rect.y + rect.height / 2});
    ASSERT_TRUE(xp->isFocused());

    Press("Backspace");
    window->PushText("12");
    Frame();
    window->PushText("34x");
    Frame();
    // The letter x is refused, and the digits of both pushes are joined. The save data follows
    // while the field still has focus, with no submit.
    EXPECT_EQ(xp->text(), "1234");
    EXPECT_EQ(SaveController::Player().xp, 1234);

    // The typed digits are drawn dark on the field's white.
    Frame();
    Engine::RgbImage picture = Picture();
    int dark = 0, light = 0;
    // Samples the field's middle line every 2 units, 4 units in from its sides. Grey pixels at the
    // edges of the strokes count as neither, and thin digits on white must leave more light
    // samples than dark.
    for (float x = rect.x + 4; x < rect.x + rect.width - 4; x += 2) {
        const uint8_t* p = At(picture, *window, {x, rect.y + rect.height / 2});
        if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++dark;
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
    }
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, dark);
}

}  // namespace
