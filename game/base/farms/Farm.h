#pragma once

#include "engine/scene/Component.h"

// The farm logic of a building: farmers per level, storage capacity, targets for farmers.
class Farm : public Engine::Component {
public:
    // Filled in by its own issue.
    void Init() {}
};
