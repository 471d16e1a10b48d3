#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class Camera;
class Graphic;

// What a pointer hit: the graphic, its object and the camera of its canvas (null for overlays).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Camera* eventCamera = nullptr;
    float distance = 0.0f;
    Vector2 screenPosition;
};

// One finger's pointer, as the event handlers see it.
class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The object under the pointer that got the last enter, and every entered object up from it.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that got the down (or would get the click), the hit itself, and the drag receiver.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    // The camera of the pressed graphic's canvas (null for overlays).
    Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
};

}  // namespace Engine
