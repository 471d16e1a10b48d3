/*
 * Looks up its key, applies the chosen letter case and writes the result to a Text component. It
 * runs at Start; after a language change, UpdateText has to be called again.
 */
#include "game/publisher/HalvaneLocalizationText.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/publisher/HalvaneLocalization.h"

#include <algorithm>
#include <cctype>

namespace HalvaneSpace {

Engine::Text* HalvaneLocalizationText::TextComponent() {
    if (!textComponent) {
        if (Engine::Text* own = GetComponent<Engine::Text>()) textComponent.Reset(own);
    }
    return textComponent.Get();
}

void HalvaneLocalizationText::UpdateText() {
    Engine::Text* target = TextComponent();
    std::string text = HalvaneLocalization::GetLocalizedText(key);
    // A missing key keeps the text already on the component instead of showing the "NOT
    // FOUND[...]" marker; the letter case still applies to it.
    if (HalvaneLocalization::keyNotFound) text = target ? target->text() : std::string();
    // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
    // of non-ASCII text can be.
    if (textTransformation == TextTransformation::ToUpper)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    else if (textTransformation == TextTransformation::ToLower)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!target) {
        Engine::Log::Error("Localization", "No Text component attached!!");
        return;
    }
    target->SetText(text);
}

}  // namespace HalvaneSpace
