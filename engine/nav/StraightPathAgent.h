#pragma once

#include "engine/nav/IPathAgent.h"

namespace Engine {

class NavWorld;

// Walks straight to its destination at maxSpeed, through anything, without a mesh: the agent for
// tests of AI code.
class StraightPathAgent : public IPathAgent {
public:
    void SetDestination(Vector3 destination) override;
    bool hasPath() const override { return _hasPath; }
    Vector3 velocity() const override { return _velocity; }
    void ClearPath() override;
    void Teleport(Vector3 position, bool clearPath = true) override;

    ~StraightPathAgent() override;
    void OnEnable() override;
    void OnDisable() override;
    // One frame of walking (the navigation world's Update hook).
    void Step(float dt);

    static void RegisterFields(TypeBinding<StraightPathAgent>& b) { RegisterAgentFields(b); }

protected:
    Vector3 goal() const override { return _destination; }

private:
    NavWorld* _nav = nullptr;
    bool _hasPath = false;
    Vector3 _velocity;
};

} // namespace Engine
