#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

// Hides a world-space label while it is off screen. Corners are re-read at random intervals so the
// many labels spread the cost over frames; the group is only touched when visibility changes.
class ToggleCanvasGroupOutsideCamera : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rect;
    int checkAfterFrames = 10;
    bool _on = true;
    Engine::Ref<Engine::Camera> _cam;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Vector3 _corners[4];

    static void RegisterFields(Engine::TypeBinding<ToggleCanvasGroupOutsideCamera>& b);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ReadCorners();
};
