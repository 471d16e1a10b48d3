#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/ui/IPointable.h"

// A pointer target at a transform, for targets that are a place rather than a component.
class PointableObject : public IPointable {
public:
    explicit PointableObject(Engine::Transform* target) : _target(target) {}

    // Where the transform stands; the origin once it is gone.
    Engine::Vector3 GetPointerTarget() const override;
    std::string GetPointerIcon() const override { return {}; }
    // The transform pointed at; null once it is gone.
    const Engine::Transform* TargetTransform() const { return _target.Get(); }

private:
    Engine::Ref<Engine::Transform> _target;
};
