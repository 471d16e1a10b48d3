#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace Engine {

// The crowd of agents walking one NavMesh, addressed by slot index. Paths are planned by the caller
// and handed over whole, so an agent's path is known in the frame it is asked for. Internal.
class NavCrowd {
public:
    static std::unique_ptr<NavCrowd> Create(NavMesh& mesh, int capacity, float maxAgentRadius);
    ~NavCrowd();

    int capacity() const { return _capacity; }
    // The new slot, or -1 when the crowd is full.
    int Add(const NavPoint& at, const NavAgentParams& params);
    void Remove(int slot);
    void SetParams(int slot, const NavAgentParams& params);
    // Moves the agent at once and forgets its path.
    void Place(int slot, const NavPoint& at);
    void SetPath(int slot, const std::vector<NavPolyRef>& path, Vector3 end);
    // Forgets the target and halts the agent.
    void Stop(int slot);
    // Moves the agent onto `point` of its path's last polygon and halts it.
    void SnapTo(int slot, Vector3 point);
    void Update(float dt);

    Vector3 position(int slot) const;
    Vector3 velocity(int slot) const;
    NavPolyRef poly(int slot) const;

private:
    NavCrowd(NavMesh& mesh) : _mesh(mesh) {}
    NavMesh& _mesh;
    dtCrowd* _crowd = nullptr;
    int _capacity = 0;
};

} // namespace Engine
