#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// Faces away from the main camera along the camera's line of sight, after every frame's updates.
class TurnToCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _cameraT;

    void Start() override;
    void LateUpdate() override;
};
