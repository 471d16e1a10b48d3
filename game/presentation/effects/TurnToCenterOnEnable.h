#pragma once

#include "engine/scene/Component.h"

// Faces the world origin when enabled.
class TurnToCenterOnEnable : public Engine::Component {
public:
    void OnEnable() override;
};
