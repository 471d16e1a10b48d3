#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Smoothly follows the player's character, keeping sideways within a band around where it started.
class ConstrainedCameraFollow : public Engine::Component {
public:
    float followSpeed = 1.0f;
    Engine::Vector3 offset;
    // x: how far it may go to the left of its start, y: to the right.
    Engine::Vector3 camXPosMinMax;

    static void RegisterFields(Engine::TypeBinding<ConstrainedCameraFollow>& b);

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Transform> _target;
    float _camXPos = 0.0f;
};
