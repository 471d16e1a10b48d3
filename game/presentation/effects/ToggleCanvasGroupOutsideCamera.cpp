/*
 * Shows or hides a canvas group through its alpha, by testing stored rectangle corners against the
 * camera. Visibility is tested every frame, so camera movement counts at once, while the label's
 * own movement counts only after the next corner read.
 */
#include "game/presentation/effects/ToggleCanvasGroupOutsideCamera.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/core/Utils.h"

void ToggleCanvasGroupOutsideCamera::RegisterFields(Engine::TypeBinding<ToggleCanvasGroupOutsideCamera>& b) {
    b.Field("rect", &ToggleCanvasGroupOutsideCamera::rect);
}

void ToggleCanvasGroupOutsideCamera::Awake() {
    if (!rect) rect.Reset(GetComponent<Engine::RectTransform>());
    _on = gameObject().activeSelf();
    _cam.Reset(Engine::Camera::main());
    _canvasGroup.Reset(GetComponent<Engine::CanvasGroup>());
    // Replaces the initial count; at 60 frames per second this is roughly 0.5 to 2 seconds.
    checkAfterFrames = Engine::Random::Range(30, 120);
}

// The first Update already tests these corners.
void ToggleCanvasGroupOutsideCamera::Start() { ReadCorners(); }

void ToggleCanvasGroupOutsideCamera::ReadCorners() {
    if (Engine::RectTransform* r = rect.Get()) r->GetWorldCorners(_corners);
}

void ToggleCanvasGroupOutsideCamera::Update() {
    if (--checkAfterFrames <= 0) {
        ReadCorners();
        checkAfterFrames = Engine::Random::Range(30, 120);
    }
    Engine::Camera* cam = _cam.Get();
    if (!cam) return;
    const bool visible = Utils::VisibleByCamera(_corners, *cam);
    if (visible == _on) return;
    _on = visible;
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(visible ? 1.0f : 0.0f);
}
