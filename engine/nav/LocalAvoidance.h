#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// Makes the PathAgent on the same object steer round other agents and keep apart from them.
// Disabling or removing it turns that off.
class LocalAvoidance : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
