/*
 * Lends pooled pointers to targets and moves them each frame. TogglePointer ties a target to a
 * pointer in _pointerMap, Update places, turns and fades the mapped ones, and Release hides a
 * pointer and drops its entry while the pointer stays in _pointerPool for reuse. Targets are held
 * as raw pointers, so each entry also keeps the handle of the owning object, and entries whose
 * owner has died must be released before their target is called.
 */
#include "game/ui/UIPointerManagerBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"
#include "game/ui/PointableObject.h"

namespace {

// The object whose life decides the target's: a component's own object, a plain target's transform.
const Engine::Object* OwnerOf(const IPointable* target) {
    if (const auto* plain = dynamic_cast<const PointableObject*>(target)) return plain->TargetTransform();
    // A cross-cast: the interface need not derive from Object, and a target that is no engine
    // object gives null.
    return dynamic_cast<const Engine::Object*>(target);
}

std::string NameOf(const Engine::Object* owner) {
    if (const auto* component = dynamic_cast<const Engine::Component*>(owner)) return component->gameObject().name;
    if (const auto* object = dynamic_cast<const Engine::GameObject*>(owner)) return object->name;
    return "target";
}

// A reversed range holds nothing but its lower end, never what std::clamp makes of it.
float ClampTo(float value, Engine::Vector2 range) { return std::max(range.x, std::min(value, range.y)); }

} // namespace

void UIPointerManagerBase::Start() {
    // Without a camera manager the two references keep what they had; Place does nothing until
    // both are set.
    if (const CameraManager* cameras = The::CameraManager.Get()) {
        mainCam = cameras->mainCamera;
        uiCam = cameras->uiCamera;
    }
    InitPointerPool();
}

void UIPointerManagerBase::InitPointerPool() {
    // Each call adds POOL_SIZE more pointers; it does not check for existing ones.
    for (int i = 0; i < POOL_SIZE; ++i) MakePointer()->gameObject().SetActive(false);
}

UIPointer* UIPointerManagerBase::MakePointer() {
    Engine::GameObject* object = pointerPrefab ? world().Instantiate(*pointerPrefab, &transform())
                                               : world().CreateGameObject("UIPointer", &transform());
    UIPointer* pointer = object->GetComponent<UIPointer>();
    // Covers both the bare object made without a prefab and a prefab that lacks the component.
    if (!pointer) pointer = object->AddComponent<UIPointer>();
    _pointerPool.emplace_back(pointer);
    return pointer;
}

UIPointer* UIPointerManagerBase::FreePointer() {
    for (const Engine::Ref<UIPointer>& ref : _pointerPool) {
        UIPointer* pointer = ref.Get();
        if (!pointer || pointer->gameObject().activeSelf()) continue;
        // An inactive pointer may still belong to an entry if something else switched it off, so
        // the map is checked as well.
        const bool mapped = std::any_of(_pointerMap.begin(), _pointerMap.end(),
                                        [pointer](const Entry& e) { return e.pointer.Get() == pointer; });
        if (!mapped) return pointer;
    }
    // The pool grows on demand: a sixth target shown at once gets a sixth pointer.
    return MakePointer();
}

std::vector<UIPointerManagerBase::Entry>::iterator UIPointerManagerBase::Find(const IPointable* target) {
    return std::find_if(_pointerMap.begin(), _pointerMap.end(),
                        [target](const Entry& e) { return e.target == target; });
}

void UIPointerManagerBase::TogglePointer(IPointable* target, bool value) {
    // Recorded before any check, so null targets and switches that change nothing are listed too.
    toggled.push_back({target, target ? target->GetPointerTarget() : Engine::Vector3{}, value});
    if (!target) return;
    auto entry = Find(target);
    // A gone target's entry is not this target's, even at the same address.
    if (entry != _pointerMap.end() && entry->Gone()) {
        Release(entry, "gone");
        // Release erased the entry, which makes the iterator invalid; from here the target counts
        // as having no pointer.
        entry = _pointerMap.end();
    }
    if (!value) {
        if (entry != _pointerMap.end()) Release(entry, nullptr);
        return;
    }
    // Switching on twice keeps the first pointer and leaves its icon alone, including an
    // overridden one.
    if (entry != _pointerMap.end()) return;
    UIPointer* pointer = FreePointer();
    // Set before the pointer is shown, since a reused one still carries its last target's icon.
    pointer->UpdateIcon(target->GetPointerIcon());
    pointer->gameObject().SetActive(true);
    const Engine::Object* owner = OwnerOf(target);
    // The shared handle can be read after the object has died. With no owner it stays null, Gone
    // is then false, and the entry lasts until it is switched off.
    Entry added{target, owner ? owner->Handle() : nullptr, NameOf(owner), pointer};
    Engine::Log::Debug("Pointers", "on " + added.name);
    _pointerMap.push_back(std::move(added));
}

void UIPointerManagerBase::OverridePointerIcon(IPointable* target, const std::string& icon) {
    auto entry = Find(target);
    if (entry == _pointerMap.end() || entry->Gone()) return;
    if (UIPointer* pointer = entry->pointer.Get()) pointer->UpdateIcon(icon);
}

UIPointer* UIPointerManagerBase::GetPointer(const IPointable* target) const {
    // A dead target yields null even before Update has released its entry.
    for (const Entry& e : _pointerMap)
        if (e.target == target && !e.Gone()) return e.pointer.Get();
    return nullptr;
}

void UIPointerManagerBase::Release(std::vector<Entry>::iterator entry, const char* why) {
    if (UIPointer* pointer = entry->pointer.Get()) pointer->gameObject().SetActive(false);
    Engine::Log::Debug("Pointers", "off " + entry->name + (why ? std::string(" (") + why + ")" : std::string()));
    // Invalidates the iterator passed in and those after it, so callers must not go on using them.
    _pointerMap.erase(entry);
}

void UIPointerManagerBase::ReleaseGoneTargets() {
    for (auto it = _pointerMap.begin(); it != _pointerMap.end();) {
        if (it->Gone()) {
            // The index survives the erase where the iterator doesn't; afterwards it names the
            // next entry.
            const auto at = it - _pointerMap.begin();
            Release(it, "gone");
            it = _pointerMap.begin() + at;
        } else {
            ++it;
        }
    }
}

bool UIPointerManagerBase::IsInViewport(Engine::Vector3 viewportPoint) {
    // Strict on each side, so a point exactly on the edge counts as outside; z must be positive,
    // in front of the camera.
    return viewportPoint.x > 0.0f && viewportPoint.x < 1.0f && viewportPoint.y > 0.0f && viewportPoint.y < 1.0f &&
           viewportPoint.z > 0.0f;
}

float UIPointerManagerBase::PointerAngle(Engine::Vector3 target, Engine::Vector3 reference) {
    // Runs from target to reference, so a target straight behind the reference on z gives 0
    // degrees.
    const Engine::Vector3 offset = reference - target;
    // A near-zero offset has no usable direction and is replaced by the zero vector instead of
    // being normalized.
    const Engine::Vector3 d = offset.magnitude() > 1e-5f ? offset.normalized() : Engine::Vector3{};
    return -Engine::Vector3::SignedAngle(Engine::Vector3::forward(), d, Engine::Vector3::up());
}

void UIPointerManagerBase::Place(UIPointer& pointer, Engine::Vector3 target) const {
    const Engine::Camera* world = mainCam.Get();
    const Engine::Camera* ui = uiCam.Get();
    if (!world || !ui) return;
    const float cameraZ = world->transform().position().z;
    // Points behind a perspective camera project mirrored. With the camera at z -10, a target at z
    // -14 is treated as being at -10.
    if (target.z < cameraZ) target.z = cameraZ;
    Engine::Vector3 v = world->WorldToViewportPoint(target);
    // With the default range, x -0.2 becomes 0.15, 0.5 stays and 1.3 becomes 0.85.
    v.x = ClampTo(v.x, xOffsetMinMax);
    v.y = ClampTo(v.y, yOffsetMinMax);
    Engine::Vector3 placed = ui->ViewportToWorldPoint(v);
    placed.z = 0.0f;
    pointer.transform().SetPosition(placed);
}

void UIPointerManagerBase::Update() {
    // Must run first: the loop below calls through the raw target pointers.
    ReleaseGoneTargets();
    const Engine::Vector3 reference = GetReferencePosition();
    const float fadeSquared = DISTANCE_TO_FADE * DISTANCE_TO_FADE;
    for (const Entry& entry : _pointerMap) {
        UIPointer* pointer = entry.pointer.Get();
        if (!pointer || !pointer->gameObject().activeSelf()) continue;
        const Engine::Vector3 w = entry.target->GetPointerTarget();
        Place(*pointer, w);
        pointer->transform().SetEulerAngles({0.0f, 0.0f, PointerAngle(w, reference)});
        // Squared lengths avoid a root: at distance 2, 4 is below 9 and the pointer fades out; at
        // exactly 3 it fades in.
        pointer->UpdateAlphaLerped((reference - w).sqrMagnitude() < fadeSquared ? 0.0f : 1.0f);
    }
}
