#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/ui/IPointable.h"

// The screen-edge pointers. Filled in by its own issue; until then it records what it was asked.
class UIPointerManager : public Engine::Component {
public:
    struct Toggled {
        const IPointable* target;
        // Where the target pointed when asked.
        Engine::Vector3 position;
        bool value;
    };
    std::vector<Toggled> toggled;

    // Filled in by its own issue.
    void TogglePointer(IPointable* target, bool value) {
        toggled.push_back({target, target ? target->GetPointerTarget() : Engine::Vector3{}, value});
    }
    // Filled in by its own issue.
    void OverridePointerIcon(IPointable* target, const std::string& icon) {
        (void)target;
        (void)icon;
    }
};
