#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;

// Clips its subtree to its rect: pointer hits outside it reach nothing below it.
class RectMask : public Component {
public:
    bool Contains(Vector2 screenPoint, const Camera* camera) const;
    void Awake() override;
};

}  // namespace Engine
