/*
 * Holds one text reference and writes the caller's caption into it.
 */
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A labelled choice among buildings.
class UIBuildingChoice : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label;

    static void RegisterFields(Engine::TypeBinding<UIBuildingChoice>& b);

    void Setup(const std::string& text) {
        // Without a label the call has no effect.
        if (label) label->SetText(text);
    }
};
