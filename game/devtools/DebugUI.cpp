/*
 * Builds the developer panel's rows from templates and freezes the game while the panel is open.
 * Each Create method goes through Row, which instantiates a template under itemList or a given
 * parent; the method then fills in the label, sets the starting value and attaches the caller's
 * handlers. A missing template gives null instead of a row, so callers must be ready for null.
 * Activating and deactivating the panel's object drives OnEnable and OnDisable, which save and
 * restore the time scale as a pair.
 */
#include "game/devtools/DebugUI.h"

#include "engine/core/Format.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/core/The.h"
#include "game/foundation/scenes/CoreSceneManager.h"

void DebugUI::RegisterFields(Engine::TypeBinding<DebugUI>& b) {
    b.Field("fpsCounter", &DebugUI::fpsCounter)
        .Field("closeButton", &DebugUI::closeButton)
        .Field("togglePrefab", &DebugUI::togglePrefab)
        .Field("sliderPrefab", &DebugUI::sliderPrefab)
        .Field("buttonPrefab", &DebugUI::buttonPrefab)
        .Field("inlinePanelPrefab", &DebugUI::inlinePanelPrefab)
        .Field("countPanelPrefab", &DebugUI::countPanelPrefab)
        .Field("leftRightButtonPrefab", &DebugUI::leftRightButtonPrefab)
        .Field("gridPrefab", &DebugUI::gridPrefab)
        .Field("gridTogglePrefab", &DebugUI::gridTogglePrefab)
        .Field("textInput", &DebugUI::textInput)
        .Field("inlineTogglePrefab", &DebugUI::inlineTogglePrefab)
        .Field("leftRightRetriggerButtonPrefab", &DebugUI::leftRightRetriggerButtonPrefab)
        .Field("pauseWhileOpen", &DebugUI::pauseWhileOpen)
        .Field("itemList", &DebugUI::itemList);
}

void DebugUI::Awake() { Init(); }

// Both Awake and Debugger::Init call this, and the flag makes the second call do nothing, so their
// order does not matter.
void DebugUI::Init() {
    if (_initialized) return;
    _initialized = true;
    if (Engine::Button* close = closeButton.Get()) {
        // Earlier handlers are dropped, so pressing close does nothing except hide the panel.
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener([this] { gameObject().SetActive(false); });
    }
}

// The scene manager gets the scale when there is one, and the engine's clock is set directly only
// in a scene without it.
void DebugUI::SetScale(float scale) {
    if (CoreSceneManager* scenes = The::CoreSceneManager.Get()) scenes->SetTimeScale(scale);
    else Engine::Time::SetTimeScale(scale);
}

void DebugUI::OnEnable() {
    if (!pauseWhileOpen) return;
    // Opened over a paused popup, closing must leave that popup paused.
    _timeScaleBeforeOpen = Engine::Time::timeScale();
    // Remembers that this opening did the pausing. OnDisable tests this flag and not
    // pauseWhileOpen, so changing the option while the panel is open cannot leave the game frozen.
    _paused = true;
    SetScale(0.0f);
}

// Gives back the scale saved on opening: a game running at 1 returns to 1, and one already at 0
// stays at 0. Without the flag, closing a panel that never paused would overwrite the current
// scale with a stale one.
void DebugUI::OnDisable() {
    if (!_paused) return;
    _paused = false;
    SetScale(_timeScaleBeforeOpen);
}

void DebugUI::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }

// Accepts a null row and a missing child, so callers can chain it straight onto a row that may not
// have been made.
Engine::Text* DebugUI::Label(Engine::GameObject* row, const char* child) {
    if (!row) return nullptr;
    Engine::Transform* t = row->transform().Find(child);
    return t ? t->gameObject().GetComponent<Engine::Text>() : nullptr;
}

// With no parent given, the row goes under itemList, or under the panel itself when no list is
// assigned. Null means the template is not set.
Engine::GameObject* DebugUI::Row(const Engine::TemplateRef& prefab, Engine::Transform* parent) {
    if (!prefab) return nullptr;
    if (!parent) {
        Engine::GameObject* list = itemList.Get();
        parent = list ? &list->transform() : &transform();
    }
    return world().Instantiate(*prefab, parent);
}

// Shared by the three toggle kinds, which differ in template, parent and label colour. The result
// is null when the row has no toggle, though the row itself still exists.
Engine::Toggle* DebugUI::MakeToggle(const Engine::TemplateRef& prefab, Engine::Transform* parent,
                                    const std::string& text, bool isOn, std::function<void(bool)> onChanged,
                                    bool whiteLabel) {
    Engine::GameObject* row = Row(prefab, parent);
    if (!row) return nullptr;
    auto* toggle = row->GetComponentInChildren<Engine::Toggle>(true);
    if (toggle) {
        // Set silently and before the handler is attached, so building a row never looks like a
        // user's click. Handlers that flip a switch instead of reading the new value depend on
        // this.
        toggle->SetIsOnWithoutNotify(isOn);
        if (onChanged) toggle->onValueChanged.AddListener(std::move(onChanged));
    }
    if (Engine::Text* label = Label(row)) {
        label->SetText(text);
        if (whiteLabel) label->SetColor(Engine::Color::white());
    }
    return toggle;
}

Engine::Toggle* DebugUI::CreateToggle(const std::string& text, bool isOn, std::function<void(bool)> onChanged) {
    return MakeToggle(togglePrefab, nullptr, text, isOn, std::move(onChanged), true);
}

Engine::Toggle* DebugUI::CreateGridToggle(const std::string& text, bool isOn, std::function<void(bool)> onChanged) {
    return MakeToggle(gridTogglePrefab, nullptr, text, isOn, std::move(onChanged), true);
}

Engine::Toggle* DebugUI::CreateInlineToggle(Engine::Transform* parent, const std::string& text, bool isOn,
                                            std::function<void(bool)> onChanged) {
    // The fallback is chosen here because a null parent passed to Row would put the toggle into
    // itemList and not directly under the panel.
    return MakeToggle(inlineTogglePrefab, parent ? parent : &transform(), text, isOn, std::move(onChanged),
                      false);
}

Engine::Slider* DebugUI::CreateSlider(const std::string& text, float startValue, float min, float max,
                                      std::function<void(float)> onChanged) {
    Engine::GameObject* row = Row(sliderPrefab, nullptr);
    if (!row) return nullptr;
    if (Engine::Text* label = Label(row)) label->SetText(text);
    auto* slider = row->GetComponentInChildren<Engine::Slider>(true);
    if (!slider) return nullptr;
    Engine::Text* value = Label(row, "Value");
    // The range goes in before the starting value, so the value is set against the caller's limits
    // and not the template's.
    slider->minValue = min;
    slider->maxValue = max;
    // The handler outlives this call, so it holds a Ref and tests it on each change. It is added
    // before the caller's handler.
    slider->onValueChanged.AddListener([value = Engine::Ref<Engine::Text>(value)](float v) {
        if (value) value->SetText(Engine::FormatNumber(static_cast<double>(v), "F2"));
    });
    if (onChanged) slider->onValueChanged.AddListener(std::move(onChanged));
    slider->SetValueWithoutNotify(startValue);
    // The silent set above does not run the handler, so the text is written once by hand. It is
    // read back from the slider and therefore shows what the slider really holds.
    if (value) value->SetText(Engine::FormatNumber(static_cast<double>(slider->value()), "F2"));
    return slider;
}

Engine::Slider* DebugUI::CreateSlider(const std::string& text, int startValue, int min, int max,
                                      std::function<void(int)> onChanged, std::function<void(Engine::GameObject*)>) {
    // Adapts the whole-number handler to the float overload, which builds the row. The wrapper is
    // always attached, so the empty-handler test has to sit inside it.
    auto pass = [onChanged = std::move(onChanged)](float v) {
        if (onChanged) onChanged(Engine::Mathf::RoundToInt(v));
    };
    Engine::Slider* slider =
        CreateSlider(text, static_cast<float>(startValue), static_cast<float>(min), static_cast<float>(max), pass);
    if (slider) slider->wholeNumbers = true;
    return slider;
}

Engine::Button* DebugUI::CreateButton(const std::string& text, Engine::Color color, std::function<void()> onClick) {
    Engine::GameObject* row = Row(buttonPrefab, nullptr);
    if (!row) return nullptr;
    if (Engine::Text* label = Label(row)) label->SetText(text);
    // The colour goes on the Background child's image; without that child the template keeps its
    // own colour.
    if (Engine::Transform* bg = row->transform().Find("Background"))
        if (auto* image = bg->gameObject().GetComponent<Engine::Image>()) image->SetColor(color);
    auto* button = row->GetComponentInChildren<Engine::Button>(true);
    if (button && onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

namespace {

// Unlike Label, this needs a row that is not null; both callers return early when the row was not
// made.
Engine::Button* ChildButton(Engine::GameObject* row, const char* name) {
    Engine::Transform* t = row->transform().Find(name);
    return t ? t->gameObject().GetComponent<Engine::Button>() : nullptr;
}

void Colour(Engine::Button* button, Engine::Color color) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<Engine::Image>()) image->SetColor(color);
}

}  // namespace

Engine::GameObject* DebugUI::CreateLeftRightButton(const std::string& text, Engine::Color color,
                                                   std::function<void()> onClickLeft,
                                                   std::function<void()> onClickRight,
                                                   std::function<void(Engine::GameObject*)> onBothButtons) {
    Engine::GameObject* row = Row(leftRightButtonPrefab, nullptr);
    if (!row) return nullptr;
    if (Engine::Text* label = Label(row)) label->SetText(text);
    Engine::Ref<Engine::GameObject> self(row);
    // This helper captures by reference and is used only before the method returns. The listener
    // it creates lives on with the button, so that one captures by value.
    auto wire = [&](const char* name, std::function<void()> action) {
        Engine::Button* button = ChildButton(row, name);
        Colour(button, color);
        if (!button) return;
        // onBothButtons is copied because both sides need it. It runs after the side's own action
        // and so sees the new state: with a level of 3, Left first makes it 2 and the shared
        // handler then writes 2 on the label.
        button->onClick.AddListener([self, action = std::move(action), onBothButtons] {
            if (action) action();
            if (onBothButtons) onBothButtons(self.Get());
        });
    };
    wire("Left", std::move(onClickLeft));
    wire("Right", std::move(onClickRight));
    return row;
}

// The panel keeps no count of its own: initialCount is only the first text shown. The caller's
// actions change the number and onAnyButton has to write it back.
Engine::GameObject* DebugUI::CreateCountPanel(const std::string& text, int initialCount, std::function<void()> onPlus,
                                              std::function<void()> onMinus,
                                              std::function<void(Engine::Text*)> onAnyButton) {
    Engine::GameObject* row = Row(countPanelPrefab, nullptr);
    if (!row) return nullptr;
    if (Engine::Text* label = Label(row)) label->SetText(text);
    Engine::Ref<Engine::Text> count(Label(row, "CountLabel"));
    if (count) count->SetText(std::to_string(initialCount));
    auto wire = [&](const char* name, std::function<void()> action) {
        Engine::Button* button = ChildButton(row, name);
        if (!button) return;
        button->onClick.AddListener([count, action = std::move(action), onAnyButton] {
            if (action) action();
            if (onAnyButton) onAnyButton(count.Get());
        });
    };
    wire("Plus", std::move(onPlus));
    wire("Minus", std::move(onMinus));
    return row;
}

Engine::GameObject* DebugUI::CreateHeaderPanel(const std::string& header) {
    Engine::GameObject* row = Row(inlinePanelPrefab, nullptr);
    if (Engine::Text* label = row ? row->GetComponentInChildren<Engine::Text>(true) : nullptr) label->SetText(header);
    return row;
}

Engine::GameObject* DebugUI::CreateInlinePanel() {
    Engine::GameObject* row = Row(inlinePanelPrefab, nullptr);
    // The same template serves as header and as container; here its text object is destroyed so
    // that only the rows put inside remain.
    if (Engine::Text* label = row ? row->GetComponentInChildren<Engine::Text>(true) : nullptr)
        world().Destroy(&label->gameObject());
    return row;
}

Engine::GameObject* DebugUI::CreateGrid() {
    Engine::Transform* parent = &transform();
    if (Engine::GameObject* list = itemList.Get()) {
        parent = &list->transform();
        // Climbs at most three levels and stops at the root, so a list with a single ancestor ends
        // up at that ancestor.
        for (int up = 0; up < 3 && parent->parent(); ++up) parent = parent->parent();
    }
    Engine::GameObject* grid = Row(gridPrefab, parent);
    if (grid) grid->SetActive(false);
    return grid;
}

Engine::InputField* DebugUI::CreateTextInput(const std::string& name, const std::string& startText,
                                             Engine::InputField::ContentType contentType,
                                             std::function<void(std::string)> onInputChanged) {
    Engine::GameObject* row = Row(textInput, nullptr);
    if (!row) return nullptr;
    if (Engine::Text* label = Label(row)) label->SetText(name);
    auto* field = row->GetComponentInChildren<Engine::InputField>(true);
    if (!field) return nullptr;
    // The placeholder may be another kind of graphic, and then it is left alone.
    if (auto* placeholder = dynamic_cast<Engine::Text*>(field->placeholder.Get())) placeholder->SetText("TYPE HERE");
    // The starting text goes in before the caller's handler is attached, so it is not reported as
    // typed input; the caller must already hold that value.
    ResetTextInput(field, startText);
    field->contentType = contentType;
    if (onInputChanged) field->onValueChanged.AddListener(std::move(onInputChanged));
    return field;
}

void DebugUI::ResetTextInput(Engine::InputField* field, const std::string& text) {
    if (!field) return;
    field->Select();
    field->SetText(text);
}
