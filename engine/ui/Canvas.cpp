/*
 * Fits root canvases to the screen or to a camera's view, and works out the settings that nested
 * canvases take from their root. An enabled canvas joins the world's UISystem and is placed at
 * once. Place builds on the other methods: rootCanvas decides whether it applies, scaleFactor
 * gives the size in canvas units, and effectiveMode chooses between camera and overlay placement.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

const char* RenderModeName(RenderMode mode) {
    switch (mode) {
    case RenderMode::ScreenSpaceOverlay: return "ScreenSpaceOverlay";
    case RenderMode::ScreenSpaceCamera: return "ScreenSpaceCamera";
    case RenderMode::WorldSpace: return "WorldSpace";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void Canvas::RegisterFields(TypeBinding<Canvas>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::ForceUpdateCanvases() {
    if (UISystem* system = UISystem::Find()) system->UpdateCanvases();
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(gameObject()); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Climbs all the way up rather than stopping at the first hit, so the topmost enabled canvas wins
// and disabled ones are passed over. Without one above, the canvas is its own root, even when it
// is disabled itself.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) root = c;
    }
    return root;
}

RenderMode Canvas::effectiveMode() const {
    const Canvas* root = rootCanvas();
    // Camera mode without a camera behaves as overlay, so callers should ask this method instead
    // of reading renderMode.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (effectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
    // World-space canvases fall back to the main camera.
    case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

// Climbs until a canvas overrides sorting or is a root. A nested canvas with order 5 and no
// override under a root with order 2 therefore yields 2.
int Canvas::effectiveSortingOrder() const {
    for (const Canvas* c = this;;) {
        if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
        Transform* parent = c->transform().parent();
        Canvas* above = parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
        if (!above) return c->sortingOrder;
        c = above;
    }
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.0f;
    CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
    return scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

void Canvas::Place() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform& rt = rectTransform();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float factor = scaleFactor();
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // factors, before the divisions below.
    if (!(factor > 0.0f) || !std::isfinite(factor)) return;
    // A 1920 x 1080 screen at factor 2 gives a canvas of 960 x 540 units.
    Vector2 size{w / factor, h / factor};
    if (rt.sizeDelta() != size || rt.anchorMin() != Vector2{} || rt.anchorMax() != Vector2{} ||
        rt.pivot() != Vector2{0.5f, 0.5f}) {
        rt.SetPivot({0.5f, 0.5f});
        // With both anchors on the same point, the size delta is the size itself.
        rt.SetAnchorsAndSize({}, {}, size, {});
    }
    Vector3 position;
    Quaternion rotation;
    float scale = factor;
    Camera* camera = effectiveMode() == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (camera) {
        Transform& ct = camera->transform();
        rotation = ct.rotation();
        position = ct.position() + ct.forward() * planeDistance;
        // The height the camera sees at planeDistance. With a 60 degree field of view and distance
        // 100 it is 2 * 100 * tan(30°), about 115.5, so a canvas 540 units high gets a scale of
        // about 0.214 and fills the view.
        float viewHeight = camera->orthographic
                               ? 2.0f * camera->orthographicSize
                               : 2.0f * planeDistance * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
        scale = viewHeight / size.y;
    } else {
        // In overlay mode one world unit is one pixel, and the centred pivot belongs at
        // mid-screen.
        position = {w * 0.5f, h * 0.5f, 0.0f};
    }
    Transform& t = transform();
    if (t.position() != position) t.SetPosition(position);
    if (!(t.rotation() == rotation)) t.SetRotation(rotation);
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    // Cancels the parent's scale so that the canvas ends up at `scale` in the world: under a
    // parent scaled by 2, a scale of 1 becomes 0.5 locally. A zero parent axis leaves the value
    // undivided.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    Vector3 local{div(scale, parentScale.x), div(scale, parentScale.y), div(scale, parentScale.z)};
    if (t.localScale() != local) t.SetLocalScale(local);
}

void Canvas::Awake() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
    world().GetOrAddService<UISystem>().AddCanvas(this);
    // Placed now, so its size is right before the next UISystem update.
    Place();
}

void Canvas::OnDisable() {
    // Uses FindService so that disabling a canvas never creates a UISystem.
    if (auto* system = world().FindService<UISystem>()) system->RemoveCanvas(this);
}

}  // namespace Engine
