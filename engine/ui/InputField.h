#pragma once

#include <string>

#include "engine/ui/AuthoredEvent.h"
#include "engine/ui/Selectable.h"

namespace Engine {

template <class T> class TypeBinding;
class Graphic;
class Text;

// A one-line text field. Its text is set from code or typed while it is selected (one field at a
// time takes the keyboard); the text shows in textComponent, the placeholder while it is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 2 };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // Typed text stops at this many characters; 0 is no limit.
    int characterLimit = 0;
    AuthoredEvent<std::string> onValueChanged;

    static void RegisterFields(TypeBinding<InputField>& b);

    const std::string& text() const { return _text; }
    // Notifies only on a change.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);

    // Takes the keyboard from any other field.
    void Select();
    void Deselect();
    bool isFocused() const;
    // The field taking the keyboard, or null.
    static InputField* focused();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    // What typing may add at the end of the current text.
    std::string Accept(const std::string& current, const std::string& typed) const;
    void ShowText();

    std::string _text;
};

}  // namespace Engine
