#pragma once

#include <cstdint>
#include <optional>

#include "engine/camera/CameraState.h"
#include "engine/input/GuardedEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {

class VirtualCamera;
template <class T> class TypeBinding;

// A change of view in progress. Setting duration to 0 (or below elapsed) ends it at the next rig step.
struct CameraBlend {
    // The pose the camera had when the blend began.
    CameraState from;
    Ref<VirtualCamera> to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    // Linear time fraction 0..1; the pose follows it eased in and out.
    float progress() const { return duration > 0.0f ? Mathf::Clamp01(elapsed / duration) : 1.0f; }

private:
    friend class CameraBrain;
    int64_t _startFrame = 0;
};

// Drives this object's transform (and the Camera on it) from the highest-priority live virtual camera,
// once a frame after every LateUpdate. When another camera becomes live it raises activated(new,
// previous) and blends from the current pose over defaultBlendDuration seconds of scaled time (0 cuts;
// the first camera the brain ever shows is a cut). The blend's first frame shows the old pose. With no
// live camera the pose stays. The queries below take notice of a change of live camera made earlier in
// the frame, so a blend begun by enabling a camera can be cut at once.
class CameraBrain : public Component {
public:
    float defaultBlendDuration = 2.0f;
    GuardedEvent<VirtualCamera*, VirtualCamera*> activated{"camera activated handler"};

    static void RegisterFields(TypeBinding<CameraBrain>& b);

    VirtualCamera* ActiveVirtualCamera();
    bool IsBlending();
    // Null when not blending.
    CameraBlend* ActiveBlend();

    // The rig's step, called by the frame after LateUpdate.
    void UpdateRig(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void Apply(const CameraState& state);

    Ref<VirtualCamera> _active;
    std::optional<CameraBlend> _blend;
    CameraState _output;
    bool _hasOutput = false;
};

} // namespace Engine
