/*
 * Converts points between world, viewport and screen space, and passes drawing to a replaceable
 * backend shared by all cameras. Both directions of conversion use HalfExtents for the size of the
 * view at a depth, which keeps them inverses of each other; the screen versions only add a scale
 * by the pixel size. Enabling a camera lists it in its world's CameraSystem, and main() searches
 * that list.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

void Camera::RegisterFields(TypeBinding<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("isMain", &Camera::isMain)
        .Field("backgroundColor", &Camera::backgroundColor);
}

// Only looks the service up: a world without a CameraSystem gives null and does not gain one.
Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    CameraSystem* system = world ? world->FindService<CameraSystem>() : nullptr;
    if (!system) return nullptr;
    for (Camera* camera : system->cameras())
        if (camera->isMain) return camera;
    return nullptr;
}

namespace {
// A static inside the function is built on first use, so a backend can be set even during static
// initialisation.
Camera::RenderBackend& CurrentRenderBackend() {
    static Camera::RenderBackend backend;
    return backend;
}
}  // namespace

bool Camera::Render() {
    if (!targetTexture) {
        Log::Warning("render", "camera \"" + gameObject().name + "\" not rendered: it has no target texture");
        return false;
    }
    if (!CurrentRenderBackend()) {
        Log::Warning("render", "camera \"" + gameObject().name + "\" not rendered: there is no screen without a window");
        return false;
    }
    return CurrentRenderBackend()(*this, *targetTexture);
}

void Camera::SetRenderBackend(RenderBackend backend) {
    CurrentRenderBackend() = std::move(backend);
}

float Camera::aspect() const {
    // Both sizes are cast before dividing, since integer division would turn 1920 / 1080 into 1.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}
int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

// In perspective the extents grow with depth: 60 degrees at depth 10 gives a half height of 10 *
// tan(30°), about 5.77. A negative depth gives negative extents, which WorldToViewportPoint and
// ViewportToWorldPoint both rely on for points behind the camera. Orthographic extents ignore
// depth.
Vector2 Camera::HalfExtents(float depth) const {
    float halfHeight =
        orthographic ? orthographicSize : depth * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    // A point in the camera's plane has no projection; keep the division finite.
    float depth = local.z;
    if (!orthographic && std::fabs(depth) < 1e-7f) depth = depth < 0.0f ? -1e-7f : 1e-7f;
    Vector2 half = HalfExtents(depth);
    // A point on the axis lands at 0.5 and one at +half.x lands at 1. The z returned is the
    // unadjusted local.z, not the depth kept away from zero for the division.
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtents(viewport.z);
    // Maps 0..1 to -1..1 before scaling: a viewport x of 0.75 becomes 0.5, halfway from the centre
    // to the right edge.
    Vector3 local{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // The direction runs from the eye to the point on the near plane, so a perspective camera
    // needs a nonzero nearClipPlane; at 0 the two points coincide.
    return Ray(origin, origin - transform().position());
}

void Camera::OnEnable() {
    world().GetOrAddService<CameraSystem>().AddCamera(this);
}

void Camera::OnDisable() {
    if (auto* system = world().FindService<CameraSystem>()) system->RemoveCamera(this);
}

} // namespace Engine
