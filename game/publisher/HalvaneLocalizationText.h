#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>

namespace HalvaneSpace {

enum class TextTransformation { AsIs = 0, ToLower = 1, ToUpper = 2 };

// Shows one text of the services' table in an interface text.
class HalvaneLocalizationText : public Engine::Component {
public:
    std::string key;
    TextTransformation textTransformation = TextTransformation::AsIs;
    // When not set, the text on the same object, found on first use and kept.
    Engine::Ref<Engine::Text> textComponent;

    static void RegisterFields(Engine::TypeBinding<HalvaneLocalizationText>& b) {
        b.Field("key", &HalvaneLocalizationText::key);
        b.Field("textTransformation", &HalvaneLocalizationText::textTransformation);
        b.Field("textComponent", &HalvaneLocalizationText::textComponent);
    }

    void Start() override { UpdateText(); }
    void UpdateText();
    Engine::Text* TextComponent();
};

}  // namespace HalvaneSpace
