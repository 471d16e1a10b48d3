#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

// Turns with the main camera after every frame's updates, keeping its authored tilt unless told not to.
class Billboard : public Engine::Component {
public:
    bool ignoreOriginalRotation = false;
    Engine::Quaternion _originalRotation;
    Engine::Ref<Engine::Camera> _cam;

    static void RegisterFields(Engine::TypeBinding<Billboard>& b);

    void Awake() override;
    void LateUpdate() override;
};
