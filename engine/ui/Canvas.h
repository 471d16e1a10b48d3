#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;
class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

const char* RenderModeName(RenderMode mode);

// A root of widgets. Overlay: one world unit per screen pixel, over everything. Camera: the rect lies
// planeDistance in front of worldCamera, turned with it and scaled to fill its view (without a camera
// it works as an overlay). World space: placed like any object; worldCamera is the camera its events
// come through (the main camera when unset). A root screen-space canvas's rect is the screen divided
// by its CanvasScaler's factor.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    // A nested canvas sorts with its own order instead of its root's.
    bool overrideSorting = false;

    static void RegisterFields(TypeBinding<Canvas>& b);

    // Places every screen-space canvas and rebuilds dirty layouts now.
    static void ForceUpdateCanvases();

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The mode in force: a camera canvas without a camera acts as an overlay.
    RenderMode effectiveMode() const;
    // Null for an overlay; the canvas's camera otherwise (main camera for a world canvas without one).
    Camera* eventCamera() const;
    // The order the canvas sorts by (its own when root or overriding, else its parent canvas's).
    int effectiveSortingOrder() const;
    float scaleFactor() const;
    RectTransform& rectTransform() const;

    // Screen-space root canvases follow the screen and camera; changes only what moved.
    void Place();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
