/*
 * Tracks the enabled camera components of a world and steps its brains from a Draw hook.
 * Components add and remove themselves, and the lists hold plain pointers without owning them, so
 * a component must be removed before it is destroyed. During a step each brain asks
 * HighestPriority which virtual camera to show.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {
// Adding an item twice keeps its first position, so the order of the list stays the order of
// enabling.
template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void RemoveItem(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}
} // namespace

CameraSystem::CameraSystem(World& world) : _world(world) {
    // The hook captures this, so the destructor has to remove it.
    _hook = _world.AddHook(FrameSlot::Draw, [this] { StepBrains(); });
}

CameraSystem::~CameraSystem() {
    _world.RemoveHook(_hook);
}

void CameraSystem::AddCamera(Camera* camera) {
    AddOnce(_cameras, camera);
}
void CameraSystem::RemoveCamera(Camera* camera) {
    RemoveItem(_cameras, camera);
}

uint64_t CameraSystem::AddVirtualCamera(VirtualCamera* camera) {
    AddOnce(_virtualCameras, camera);
    // The stamp advances even when the camera was already listed; the first one is 1.
    return ++_nextStamp;
}

void CameraSystem::RemoveVirtualCamera(VirtualCamera* camera) {
    RemoveItem(_virtualCameras, camera);
}

VirtualCamera* CameraSystem::HighestPriority() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _virtualCameras) {
        // With priority 10 at stamp 1, 10 at stamp 4 and 5 at stamp 9, the second wins: stamps
        // matter only between equal priorities.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationStamp() > best->activationStamp())) {
            best = c;
        }
    }
    return best;
}

void CameraSystem::AddBrain(CameraBrain* brain) {
    AddOnce(_brains, brain);
}
void CameraSystem::RemoveBrain(CameraBrain* brain) {
    RemoveItem(_brains, brain);
}

void CameraSystem::StepBrains() {
    const float dt = Time::deltaTime();
    // A brain's handlers may disable brains; those left the list and are skipped.
    std::vector<CameraBrain*> brains = _brains;
    // Brains enabled during the loop are not in the copy and take their first step at the next
    // Draw.
    for (CameraBrain* brain : brains) {
        if (std::find(_brains.begin(), _brains.end(), brain) == _brains.end()) continue;
        World::Guard("camera brain", [&] { brain->UpdateRig(dt); });
    }
}

} // namespace Engine
