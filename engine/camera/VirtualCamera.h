#pragma once

#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class DollyPath;
class Transform;
template <class T> class TypeBinding;

// One view of the rig. While enabled and active it is live, and the main camera's brain shows the live
// one of highest priority. Its own transform is never moved; what it asks of the camera (State) is:
//   position: on `path` at `pathPosition` when it rides a dolly path, else the follow target's point
//             plus followOffset (world axes), else its own position;
//   rotation: towards the look-at target's point plus lookAtOffset, else its own rotation;
//   then noise: a fixed wobble of pitch and yaw, NoiseDegrees x noiseAmplitudeGain at most, whose
//   speed scales with noiseFrequencyGain, over scaled time.
// A target's point is its position, or the centre of the TargetGroup on it.
class VirtualCamera : public Component {
public:
    static constexpr float NoiseDegrees = 0.5f;

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset;
    Vector3 lookAtOffset;
    // The lens's vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float noiseAmplitudeGain = 0.0f;
    float noiseFrequencyGain = 1.0f;
    Ref<DollyPath> path;
    // 0 at the path's first waypoint, 1 at its last (by distance).
    float pathPosition = 0.0f;

    static void RegisterFields(TypeBinding<VirtualCamera>& b);

    CameraState State() const;
    // Grows with every enable; breaks priority ties.
    uint64_t activationStamp() const { return _activationStamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _activationStamp = 0;
};

} // namespace Engine
