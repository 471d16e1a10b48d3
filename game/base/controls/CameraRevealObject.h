#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/base/controls/ICameraRevealObject.h"

// The plain reveal target: a transform, shown for two seconds of game time.
class CameraRevealObject : public ICameraRevealObject {
public:
    static constexpr float RevealSeconds = 2.0f;

    explicit CameraRevealObject(Engine::Transform* target) : _target(target) {}

    Engine::Transform* GetTarget() override { return _target.Get(); }
    Engine::Routine OnReveal() override;

private:
    Engine::Ref<Engine::Transform> _target;
};
