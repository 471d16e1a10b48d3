#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class CameraBrain;
class VirtualCamera;
class World;

// The enabled cameras, live virtual cameras and brains of one world (a World service). Brains step
// in the Draw hook, after every LateUpdate, so the targets they follow have moved for the frame.
class CameraSystem {
public:
    explicit CameraSystem(World& world);
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // In the order they were enabled.
    const std::vector<Camera*>& cameras() const { return _cameras; }

    // Returns the camera's activation stamp: later enables get larger stamps.
    uint64_t AddVirtualCamera(VirtualCamera* camera);
    void RemoveVirtualCamera(VirtualCamera* camera);
    // The live virtual camera of highest priority; on a tie the most recently enabled. Null if none.
    VirtualCamera* HighestPriority() const;

    void AddBrain(CameraBrain* brain);
    void RemoveBrain(CameraBrain* brain);

private:
    void StepBrains();

    World& _world;
    int _hook = 0;
    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _virtualCameras;
    std::vector<CameraBrain*> _brains;
    uint64_t _nextStamp = 0;
};

} // namespace Engine
