#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <string>

// A plain text label: holds the text it shows. Stands in for the interface toolkit's text widget.
class TextLabel : public Engine::Component {
public:
    std::string text;

    static void RegisterFields(Engine::TypeBinding<TextLabel>& b) { b.Field("text", &TextLabel::text); }
};
