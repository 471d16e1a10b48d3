#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/presentation/zones/CorruptionState.h"

#include <functional>

namespace Engine {
class Renderer;
}

// An object classified against a zone centred on the world origin: corrupted when its furthest
// point is inside the radius, mixed when only its closest point is, else neutral.
class Corruptible : public Engine::Component {
public:
    std::function<void(CorruptionState)> onCorruptionStateChanged;

    CorruptionState State() const { return corruptionState; }

    void Start() override { Init(); }
    void OnEnable() override { SubscribeActions(); }
    void OnDisable() override { UnsubscribeActions(); }

    virtual void Init();
    virtual void SubscribeActions() {}
    virtual void UnsubscribeActions() {}
    virtual void OnBecameNeutral() {}
    virtual void OnBecameMixed() {}
    virtual void OnBecameCorrupted() {}
    virtual void SetCorruptionState(CorruptionState state);

    void UpdateCorruptionState(float radius);
    bool AnyPointInRadius(float radius) const;
    bool BothPointsInRadius(float radius) const;
    CorruptionState GetCorruptionStateByRadius(float radius) const;
    Engine::Vector3 GetClosestPointToCenter() const { return _closestPointToCenter; }
    Engine::Vector3 GetFurthestPointFromCenter() const { return _furthestPointFromCenter; }

    // The point clamped into the renderer's local box, with its object's pose and scale applied.
    static Engine::Vector3 GetClosestPointOnRotatedMeshBounds(const Engine::Renderer& renderer, Engine::Vector3 point);

protected:
    Corruptible() = default;
    CorruptionState corruptionState = CorruptionState::Invalid;
    Engine::Vector3 _closestPointToCenter;
    Engine::Vector3 _furthestPointFromCenter;

private:
    void OnCorruptionStateChanged(CorruptionState state);
};
