/*
 * Turns finger events into pointer callbacks on scene objects. A finger's down creates a
 * PointerEventData that its updates and its lift carry on with, and each of them first raycasts
 * again through Refresh, then sends enter, exit, press, drag or click calls based on the new hit.
 * RaycastAll tests the graphics listed by UISystem and sorts the hits, keeping canvas lookups in
 * each graphic's own cache. Handlers may destroy objects, so the pointer data holds its targets as
 * Refs that are read again between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

// The handlers of one kind on an object (enabled components only).
template <class H>
std::vector<H*> HandlersOn(GameObject& object) {
    // Gathered into a separate list, so a handler that adds a component while being called does
    // not disturb a loop over components().
    std::vector<H*> out;
    for (auto& c : object.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    }
    return out;
}

// The nearest object at or above `start` with a handler of this kind.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->ParentObject()) {
        // A dead object ends the search instead of passing the event on to its parents.
        if (!o->IsAlive()) return nullptr;
        if (!HandlersOn<H>(*o).empty()) return o;
    }
    return nullptr;
}

// Calls the handlers on this one object without climbing to parents, and stops as soon as one of
// them has killed the object. A null object is accepted and does nothing.
template <class H, class F>
void Execute(GameObject* object, F&& call) {
    if (!object || !object->IsAlive()) return;
    for (H* h : HandlersOn<H>(*object)) {
        World::Guard("pointer handler", [&] { call(*h); });
        if (!object->IsAlive()) return;
    }
}

// Returns the object whose handlers were called, or null if none was found, so the caller can
// remember who took the event.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* target = HandlerObject<H>(start);
    Execute<H>(target, call);
    return target;
}

// Sibling indices from the root down to the object. Compared as vectors they give depth-first
// order: {0,2} < {0,2,1} < {0,3}, so a child comes after its parent and a later sibling after the
// whole earlier subtree.
std::vector<int> DepthPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* p = &t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// A hit together with its sort keys. canvasDistance is filled in and compared only for world
// canvases.
struct Candidate {
    RaycastResult result;
    int group = 0;  // 0 overlay, 1 camera, 2 world
    int order = 0;
    float canvasDistance = 0.0f;
    std::vector<int> path;
};

// Climbs from the canvas, so a nested canvas without an enabled raycaster uses that of a canvas
// above it. A raycaster on an object without a Canvas is passed over.
GraphicRaycaster* RaycasterFor(Canvas* canvas) {
    for (GameObject* o = &canvas->gameObject(); o; o = o->ParentObject()) {
        if (!o->GetComponent<Canvas>()) continue;
        for (GraphicRaycaster* r : o->GetComponents<GraphicRaycaster>())
            if (r->isActiveAndEnabled()) return r;
    }
    return nullptr;
}

// Masks on the object itself count too, and one that misses the point is enough to reject the hit.
bool InsideMasks(const GameObject& object, Vector2 screen, const Camera* camera) {
    for (const GameObject* o = &object; o; o = o->ParentObject()) {
        for (auto& c : o->components()) {
            auto* mask = dynamic_cast<const RectMask*>(c.get());
            if (mask && mask->isActiveAndEnabled() && !mask->Contains(screen, camera)) return false;
        }
    }
    return true;
}

}  // namespace

// The callbacks capture this, so their ids are kept for the destructor to remove them.
EventSystem::EventSystem(World& world) : _world(world) {
    InputSystem& input = _world.GetOrAddService<InputSystem>();
    _downId = input.fingerDown.Add([this](const Finger& f) { OnFingerDown(f); });
    _updateId = input.fingerUpdate.Add([this](const Finger& f) { OnFingerUpdate(f); });
    _upId = input.fingerUp.Add([this](const Finger& f) { OnFingerUp(f); });
    input.SetOverGuiTest([this](Vector2 p) { return IsPointerOverGameObject(p); });
}

EventSystem::~EventSystem() {
    // Looks the service up without creating it; if it is already gone there is nothing to unhook.
    if (InputSystem* input = _world.FindService<InputSystem>()) {
        input->fingerDown.Remove(_downId);
        input->fingerUpdate.Remove(_updateId);
        input->fingerUp.Remove(_upId);
        input->SetOverGuiTest(nullptr);
    }
}

EventSystem* EventSystem::current() {
    World* world = World::CurrentOrNull();
    return world ? world->FindService<EventSystem>() : nullptr;
}

// RaycastAll asks only whether this list is empty; which raycaster serves a graphic is found
// through the hierarchy, so the order here does not matter.
void EventSystem::AddRaycaster(GraphicRaycaster* raycaster) { _raycasters.push_back(raycaster); }
void EventSystem::RemoveRaycaster(GraphicRaycaster* raycaster) {
    _raycasters.erase(std::remove(_raycasters.begin(), _raycasters.end(), raycaster), _raycasters.end());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<RaycastResult> out;
    UISystem* system = _world.FindService<UISystem>();
    if (!system || _raycasters.empty()) return out;
    // Comes before any matrix is read, so the hits match where the canvases belong now.
    system->PlaceCanvases();
    const uint64_t stamp = system->structureStamp();
    std::vector<Candidate> hits;
    // The pointer's ray through each camera met, worked out once rather than once per graphic.
    struct CameraRay {
        const Camera* camera;
        Ray ray;
    };
    std::vector<CameraRay> rays;
    // Looked up once: nothing in the loop changes cameras.
    bool mainLooked = false;
    Camera* main = nullptr;
    auto mainCamera = [&] {
        if (!mainLooked) {
            mainLooked = true;
            main = Camera::main();
        }
        return main;
    };
    // A null camera is a valid key: it stands for the ray shared by all overlay canvases.
    auto rayThrough = [&](const Camera* camera) -> const Ray& {
        for (const CameraRay& r : rays)
            if (r.camera == camera) return r.ray;
        rays.push_back({camera, RectTransformUtility::ScreenPointToRay(camera, screen)});
        return rays.back().ray;
    };
    for (Graphic* g : system->graphics()) {
        if (!g->raycastTarget || !g->IsAlive()) continue;
        RectTransform& rect = g->rectTransform();
        Graphic::HitCache& cache = g->_hitCache;
        const Transform& t = g->transform();
        // The matrices' check reads the transform's version once for both.
        const Matrix4x4* toWorld = nullptr;
        const Matrix4x4* toLocal = nullptr;
        uint64_t version = 0;
        rect.WorldMatrices(toWorld, toLocal, version);
        // Finding the canvas, root and raycaster means climbing the hierarchy, so it is repeated
        // only when the transform's version, the structure stamp or the direct parent differs from
        // what was stored. Null results are kept as well, so a graphic without a raycaster is
        // skipped cheaply next time.
        if (cache.version != version || cache.stamp != stamp || cache.parent != t.parent()) {
            cache.version = version;
            cache.stamp = stamp;
            cache.parent = t.parent();
            cache.canvas = g->canvas();
            cache.root = cache.canvas ? cache.canvas->rootCanvas() : nullptr;
            cache.raycaster = cache.canvas ? RaycasterFor(cache.canvas) : nullptr;
        }
        if (!cache.raycaster) continue;
        // The root's own settings decide (see Canvas::effectiveMode and eventCamera).
        Canvas* root = cache.root;
        RenderMode mode = root->renderMode;
        Camera* camera = root->worldCamera.Get();
        // This step must come first: a camera canvas that lacks a camera becomes an overlay, and
        // the next line then drops whatever camera an overlay has set, so that it gets the
        // null-camera ray.
        if (mode == RenderMode::ScreenSpaceCamera && !camera) mode = RenderMode::ScreenSpaceOverlay;
        if (mode == RenderMode::ScreenSpaceOverlay) camera = nullptr;
        if (mode == RenderMode::WorldSpace && !camera) camera = mainCamera();
        if (mode == RenderMode::WorldSpace && !camera) continue;
        // Copied because rayThrough returns a reference into a vector that can move its elements
        // as it grows.
        const Ray ray = rayThrough(camera);
        float distance = 0.0f;
        Vector2 local;
        if (!RectTransformUtility::IntersectRect(*toWorld, *toLocal, ray, distance, local)) continue;
        Rect r = rect.rect();
        // The edges count as inside on all four sides.
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
        if (mode == RenderMode::WorldSpace) {
            if (distance < 0.0f) continue;
            const Matrix4x4& m = *toWorld;
            // The third column is the graphic's local z axis in world space. A positive dot
            // product with the camera's forward means it is seen from the front; zero (edge-on) or
            // less counts as reversed.
            Vector3 facing{m.m[0][2], m.m[1][2], m.m[2][2]};
            if (cache.raycaster->ignoreReversedGraphics && Vector3::Dot(camera->transform().forward(), facing) <= 0.0f)
                continue;
        }
        // The mask and group tests climb the parents, so they run only for graphics whose rect was
        // hit.
        if (!InsideMasks(g->gameObject(), screen, camera)) continue;
        if (!CanvasGroup::GroupsAllowRaycasts(g->gameObject())) continue;
        Candidate c;
        c.result.gameObject.Reset(&g->gameObject());
        c.result.graphic.Reset(g);
        c.result.eventCamera = camera;
        c.result.distance = distance;
        c.result.screenPosition = screen;
        c.group = mode == RenderMode::ScreenSpaceOverlay ? 0 : mode == RenderMode::ScreenSpaceCamera ? 1 : 2;
        // Asked of the nearest canvas rather than the root, so a nested canvas that overrides
        // sorting uses its own order.
        c.order = cache.canvas->effectiveSortingOrder();
        if (c.group == 2) {
            // Measured to the root canvas's rect, not to the graphic, so that graphics under one
            // root tie on distance and are ranked by order and path even when some are moved
            // forward.
            float rootDistance = distance;
            Vector2 unused;
            RectTransformUtility::IntersectRect(cache.root->rectTransform(), ray, rootDistance, unused);
            c.canvasDistance = rootDistance;
        }
        c.path = DepthPath(t);
        hits.push_back(std::move(c));
    }
    // The group outranks the order: an overlay of order 0 comes before a camera canvas of order
    // 50. World canvases at distances 3 and 5 put the nearer first whatever their orders. Graphics
    // on the same object have equal paths, and the stable sort keeps them in UISystem's order.
    std::stable_sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.group == 2 && a.canvasDistance != b.canvasDistance) return a.canvasDistance < b.canvasDistance;
        if (a.order != b.order) return a.order > b.order;
        return a.path > b.path;
    });
    out.reserve(hits.size());
    for (auto& c : hits) out.push_back(std::move(c.result));
    return out;
}

bool EventSystem::IsPointerOverGameObject(Vector2 screenPosition) { return !RaycastAll(screenPosition).empty(); }

// The map keeps ownership; the result must not be held past the finger's lift or its next down.
const PointerEventData* EventSystem::pointer(int fingerIndex) const {
    auto it = _pointers.find(fingerIndex);
    return it == _pointers.end() ? nullptr : it->second.get();
}

void EventSystem::Refresh(PointerEventData& data, Vector2 position) {
    // Has to be taken before position is overwritten. Moving from (10, 10) to (13, 8) gives (3,
    // -2).
    data.delta = position - data.position;
    data.position = position;
    auto hits = RaycastAll(position);
    // Without a hit the old result is cleared, but the position is still filled in below.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    data.pointerCurrentRaycast.screenPosition = position;
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.Get();
    // Two nulls fall through harmlessly, as both loops below then have nothing to visit.
    if (old == target && target) return;
    // Objects above both stay entered.
    GameObject* common = nullptr;
    if (old && target) {
        // Climbing from the old object makes the first match the nearest shared ancestor. Going
        // from one button to its sibling on a panel exits the first and enters the second, while
        // the panel gets neither call. With a null target nothing is shared and everything up to
        // the root is exited.
        for (GameObject* a = old; a && !common; a = a->ParentObject())
            for (GameObject* b = target; b; b = b->ParentObject())
                if (a == b) {
                    common = a;
                    break;
                }
    }
    for (GameObject* o = old; o && o != common; o = o->ParentObject()) {
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        // Entries whose object has died are dropped along the way.
        std::erase_if(data.hovered, [o](const Ref<GameObject>& r) { return !r || r.Get() == o; });
    }
    // Set between the two loops, so exit handlers still see the old object in pointerEnter and
    // enter handlers see the new one.
    data.pointerEnter.Reset(target);
    for (GameObject* o = target; o && o != common; o = o->ParentObject()) {
        if (!o->IsAlive()) break;
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

void EventSystem::OnFingerDown(const Finger& finger) {
    auto& slot = _pointers[finger.index];
    // Replaces data left over for the same finger index, so no press or drag state carries over.
    slot = std::make_unique<PointerEventData>();
    PointerEventData& data = *slot;
    data.pointerId = finger.index;
    data.position = finger.screenPosition;
    Refresh(data, finger.screenPosition);
    data.delta = {};
    data.eligibleForClick = true;
    data.dragging = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    EnterExit(data, hit);
    // Looked up before the down handlers run, since they may change the hierarchy.
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A widget that handles clicks but not downs still counts as pressed, and so can receive the
    // up.
    if (!pressed) pressed = click;
    data.pointerPress.Reset(pressed);
    data.rawPointerPress.Reset(hit);
    data.pointerClick.Reset(click);
    // Only a possible drag so far; ProcessDrag decides whether it starts.
    data.pointerDrag.Reset(HandlerObject<IDragHandler>(hit));
    Execute<IInitializePotentialDragHandler>(data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(data);
    });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        // Squared lengths avoid a root. A move of (6, 8) gives 100, which is not below 100, so
        // exactly 10 pixels starts the drag.
        if (data.useDragThreshold && moved.sqrMagnitude() < DragThreshold * DragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Dragging a list by a button inside it releases the button and cancels its click. If the
    // pressed object is itself the drag target, it keeps its press and may still be clicked. On
    // later moves pointerPress is already null, so the up is not repeated.
    if (data.pointerPress.Get() != drag) {
        Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Read from the Ref again, because the handlers above may have destroyed the object.
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::OnFingerUpdate(const Finger& finger) {
    auto it = _pointers.find(finger.index);
    // A finger whose down was not seen here has no pointer and is ignored.
    if (it == _pointers.end()) return;
    PointerEventData& data = *it->second;
    Refresh(data, finger.screenPosition);
    EnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    ProcessDrag(data);
}

void EventSystem::OnFingerUp(const Finger& finger) {
    auto it = _pointers.find(finger.index);
    if (it == _pointers.end()) return;
    // Taken out of the map before any handler runs, so pointer() already returns null for this
    // finger while the data lives on to the end of the call.
    std::unique_ptr<PointerEventData> owned = std::move(it->second);
    _pointers.erase(it);
    PointerEventData& data = *owned;
    Refresh(data, finger.screenPosition);
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    // A move since the last update may still start the drag.
    ProcessDrag(data);
    // Null if a drag took over the press, which has then had its up already.
    Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    // The lift must find the same click handler as the down did, though the graphics hit may
    // differ, such as a button's label and its background.
    if (data.eligibleForClick && data.pointerClick && data.pointerClick.Get() == click)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.pointerPress.Reset();
    data.dragging = false;
    // Comes last, so the up, click and end-drag handlers run while the object is still entered.
    EnterExit(data, nullptr);
}

}  // namespace Engine

