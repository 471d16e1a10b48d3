#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/InputField.h"

namespace Engine {
class Button;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace Engine

// The developer menu's panel: rows made from its templates under itemList. While it is open with
// pauseWhileOpen the game stands still.
class DebugUI : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> fpsCounter;
    Engine::Ref<Engine::Button> closeButton;
    Engine::TemplateRef togglePrefab;
    Engine::TemplateRef sliderPrefab;
    Engine::TemplateRef buttonPrefab;
    Engine::TemplateRef inlinePanelPrefab;
    Engine::TemplateRef countPanelPrefab;
    Engine::TemplateRef leftRightButtonPrefab;
    Engine::TemplateRef gridPrefab;
    Engine::TemplateRef gridTogglePrefab;
    Engine::TemplateRef textInput;
    Engine::TemplateRef inlineTogglePrefab;
    Engine::TemplateRef leftRightRetriggerButtonPrefab;
    bool pauseWhileOpen = true;
    Engine::Ref<Engine::GameObject> itemList;

    static void RegisterFields(Engine::TypeBinding<DebugUI>& b);

    // Once: the close button only hides the panel.
    void Init();
    bool initialized() const { return _initialized; }

    Engine::Toggle* CreateToggle(const std::string& text, bool isOn, std::function<void(bool)> onChanged);
    Engine::Toggle* CreateGridToggle(const std::string& text, bool isOn, std::function<void(bool)> onChanged);
    // Under `parent`; the label keeps the template's colour.
    Engine::Toggle* CreateInlineToggle(Engine::Transform* parent, const std::string& text, bool isOn,
                                       std::function<void(bool)> onChanged);
    Engine::Slider* CreateSlider(const std::string& text, float startValue, float min, float max,
                                 std::function<void(float)> onChanged);
    // Whole numbers; the value reaches onChanged rounded half to even. onSlider is kept for callers
    // and never called.
    Engine::Slider* CreateSlider(const std::string& text, int startValue, int min, int max,
                                 std::function<void(int)> onChanged,
                                 std::function<void(Engine::GameObject*)> onSlider = nullptr);
    Engine::Button* CreateButton(const std::string& text, Engine::Color color, std::function<void()> onClick);
    // Each side runs its own action, then onBothButtons with the row.
    Engine::GameObject* CreateLeftRightButton(const std::string& text, Engine::Color color,
                                              std::function<void()> onClickLeft, std::function<void()> onClickRight,
                                              std::function<void(Engine::GameObject*)> onBothButtons);
    // After either button, onAnyButton gets the count text.
    Engine::GameObject* CreateCountPanel(const std::string& text, int initialCount, std::function<void()> onPlus,
                                         std::function<void()> onMinus,
                                         std::function<void(Engine::Text*)> onAnyButton);
    Engine::GameObject* CreateHeaderPanel(const std::string& header);
    // Without its text: a parent for inline rows.
    Engine::GameObject* CreateInlinePanel();
    // Three levels above itemList, hidden.
    Engine::GameObject* CreateGrid();
    Engine::InputField* CreateTextInput(const std::string& name, const std::string& startText,
                                        Engine::InputField::ContentType contentType,
                                        std::function<void(std::string)> onInputChanged);
    static void ResetTextInput(Engine::InputField* field, const std::string& text);

    // Shows or hides the panel.
    void Toggle();
    // The child's text, or null.
    static Engine::Text* Label(Engine::GameObject* row, const char* child = "Label");

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::GameObject* Row(const Engine::TemplateRef& prefab, Engine::Transform* parent);
    Engine::Toggle* MakeToggle(const Engine::TemplateRef& prefab, Engine::Transform* parent, const std::string& text,
                               bool isOn, std::function<void(bool)> onChanged, bool whiteLabel);
    static void SetScale(float scale);

    bool _initialized = false;
    bool _paused = false;
    float _timeScaleBeforeOpen = 1.0f;
};
