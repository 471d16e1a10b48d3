#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// The ears of positional sound: the most recently enabled listener hears, from its object's world
// position and rotation. With none enabled, positional voices are heard from the world origin.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
