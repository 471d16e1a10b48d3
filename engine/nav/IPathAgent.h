#pragma once

#include <cstddef>

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// What AI code needs of a walking agent. PathAgent walks the navigation mesh with the crowd;
// StraightPathAgent walks straight, without a mesh, for tests of AI code. Both move their transform in
// the FrameSlot::Update hook. Distances to the goal are measured on the ground plane (x, z).
class IPathAgent : public Component {
public:
    float maxSpeed = 1.0f;
    float radius = 0.5f;
    // The agent stops once this close to its goal; any value, a negative one never stops it.
    float endReachedDistance = 0.2f;

    Vector3 destination() const { return _destination; }
    // Asks for a path; the same destination again costs nothing while a path exists.
    virtual void SetDestination(Vector3 destination) = 0;
    virtual bool hasPath() const = 0;
    // Whether the agent has a path and stands within endReachedDistance of its goal: the current
    // destination, or the point nearest to it that the path can reach.
    bool reachedEndOfPath() const;
    virtual Vector3 velocity() const = 0;
    // Forgets the path; the agent stops until a destination is set again.
    virtual void ClearPath() = 0;
    void SetPath(std::nullptr_t) { ClearPath(); }
    // Puts the agent at `position` at once; without clearing, it walks on to its destination from there.
    virtual void Teleport(Vector3 position, bool clearPath = true) = 0;

    template <class T> static void RegisterAgentFields(TypeBinding<T>& b) {
        b.Field("maxSpeed", &IPathAgent::maxSpeed);
        b.Field("radius", &IPathAgent::radius);
        b.Field("endReachedDistance", &IPathAgent::endReachedDistance);
    }

protected:
    // The point the agent walks to (on the mesh for PathAgent).
    virtual Vector3 goal() const = 0;
    Vector3 _destination;
};

} // namespace Engine
