/*
 * Edits a line of text from the keyboard, appending and erasing at its end only. A click or Select
 * puts the field in one shared focus slot, and Update reads input just for the field in that slot.
 * Typed text is filtered by Accept and then goes through SetText, which stores it, refreshes the
 * text and placeholder, and notifies listeners last.
 */
#include "engine/ui/InputField.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// The alive flag behind Ref makes a field of a finished world read as gone.
Ref<InputField>& FocusedField() {
    // One slot for the whole process, so selecting a field in one world also takes focus from a
    // field in another.
    static Ref<InputField> field;
    return field;
}

// Characters, not bytes: a UTF-8 continuation byte never starts one.
size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Pops bytes up to and including the character's first byte, so a two-byte character goes whole.
// An empty string stays empty.
void EraseLastCharacter(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

}  // namespace

void InputField::RegisterFields(TypeBinding<InputField>& b) {
    auto base = b.As<Selectable>();
    Selectable::RegisterFields(base);
    // Loaded text is written straight to _text without a notification; Start shows it later.
    b.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("text", [](InputField& f, const nlohmann::json& v, LoadContext& ctx) { ReadField(v, f._text, ctx); });
}

void InputField::SetText(const std::string& value) {
    if (value == _text) return;
    SetTextWithoutNotify(value);
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    _text = value;
    ShowText();
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get()) t->SetText(_text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::Select() { FocusedField().Reset(this); }

void InputField::Deselect() {
    // The check keeps a field that is being disabled from clearing another field's focus.
    if (isFocused()) FocusedField().Reset();
}

bool InputField::isFocused() const { return FocusedField().Get() == this; }

InputField* InputField::focused() { return FocusedField().Get(); }

void InputField::Start() { ShowText(); }

void InputField::OnDisable() {
    Deselect();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    Select();
}

// Walks whole UTF-8 characters, dropping control characters. For IntegerNumber, typing "-1-2a"
// into an empty field yields "-12".
std::string InputField::Accept(const std::string& current, const std::string& typed) const {
    std::string out;
    size_t count = CharacterCount(current);
    for (size_t i = 0; i < typed.size();) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        size_t len = 1;
        while (i + len < typed.size() && (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80) ++len;
        const std::string ch = typed.substr(i, len);
        i += len;
        if (lead < 0x20 || lead == 0x7F) continue;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = lead >= '0' && lead <= '9';
            // A minus only in front, and only once.
            const bool minus = lead == '-' && count == 0;
            if (!digit && !minus) continue;
        }
        // The limit counts existing characters too: with a limit of 5 and 3 present, 2 more get
        // in.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Update() {
    if (!isFocused() || !IsInteractable()) return;
    auto& input = InputSystem::Current();
    std::string next = _text;
    // Erasing comes first, so a full field has room for a character typed in the same frame.
    if (input.GetKeyDown(KeyCode::Backspace)) EraseLastCharacter(next);
    next += Accept(next, input.inputString());
    SetText(next);
    // Comes after SetText so that text typed in the same frame as Return is kept.
    if (input.GetKeyDown(KeyCode::Return)) Deselect();
}

}  // namespace Engine
