#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class World;
class Finger;
class GraphicRaycaster;

// Routes fingers to widgets (a World service, made by the first enabled GraphicRaycaster). One
// pointer per finger. The hit is the topmost graphic on a canvas with an enabled raycaster that is
// active, enabled, a raycast target, inside its rect and every RectMask above it, with no canvas
// group above blocking rays. Overlays come first, then camera canvases, each by sortingOrder (higher
// on top), then world canvases nearest first; within a canvas, the later in depth-first order.
// Enter and exit are re-tested on each finger update; down goes to the nearest down handler; up to
// the pressed object; a click when the finger lifts over the same click handler; a move of
// DragThreshold pixels starts a drag on the nearest drag handler, and the pressed object then gets
// its up and no click. It answers InputSystem's over-interface test with "any hit".
class EventSystem {
public:
    static constexpr float DragThreshold = 10.0f;

    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current world's event system, or null.
    static EventSystem* current();

    void AddRaycaster(GraphicRaycaster* raycaster);
    void RemoveRaycaster(GraphicRaycaster* raycaster);

    // Every hit at a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    bool IsPointerOverGameObject(Vector2 screenPosition);
    // The pointer of a finger that is down, or null.
    const PointerEventData* pointer(int fingerIndex) const;

private:
    void OnFingerDown(const Finger& finger);
    void OnFingerUpdate(const Finger& finger);
    void OnFingerUp(const Finger& finger);
    void Refresh(PointerEventData& data, Vector2 position);
    void EnterExit(PointerEventData& data, GameObject* target);
    void ProcessDrag(PointerEventData& data);

    World& _world;
    int _downId = 0, _updateId = 0, _upId = 0;
    std::vector<GraphicRaycaster*> _raycasters;
    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
};

}  // namespace Engine
