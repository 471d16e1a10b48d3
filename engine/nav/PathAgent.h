#pragma once

#include <cmath>
#include <cstdint>

#include "engine/nav/IPathAgent.h"
#include "engine/nav/NavAgentParams.h"

namespace Engine {

class NavWorld;

// An agent of the scene's navigation crowd. Paths are planned at once when the destination changes;
// a LocalAvoidance on the same object makes it steer round and keep apart from other agents. Moving
// its transform from outside puts the agent there (the path is kept).
class PathAgent : public IPathAgent {
public:
    void SetDestination(Vector3 destination) override;
    bool hasPath() const override { return _hasPath; }
    Vector3 velocity() const override;
    void ClearPath() override;
    void Teleport(Vector3 position, bool clearPath = true) override;

    ~PathAgent() override;
    void OnEnable() override;
    void OnDisable() override;
    // Called by LocalAvoidance as it comes and goes.
    void SetAvoidance(bool on) { _avoidance = on; }

    static void RegisterFields(TypeBinding<PathAgent>& b) { RegisterAgentFields(b); }

protected:
    Vector3 goal() const override { return _goal; }

private:
    friend class NavWorld;
    NavAgentParams params() const { return {std::fmax(radius, 0.0f), std::fmax(maxSpeed, 0.0f), _avoidance}; }

    NavWorld* _nav = nullptr;
    int _slot = -1;              // crowd slot, -1 while not on the mesh
    bool _pathRequested = false; // a destination is set and not cleared
    bool _hasPath = false;
    bool _stopped = false; // halted within endReachedDistance
    bool _avoidance = false;
    Vector3 _goal;
    NavAgentParams _pushed;
    uint64_t _writtenVersion = 0;
    Vector3 _written;
};

} // namespace Engine
