#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/base/resources/Resource.h"

// The bubble above a building listing the resources still missing.
class UIWorldResourceRequirement : public Engine::Component {
public:
    // Filled in by its own issue.
    void UpdateRequirements(const std::vector<Resource>* requirements) { (void)requirements; }
    // Filled in by its own issue.
    void Toggle(bool value) { (void)value; }
};
