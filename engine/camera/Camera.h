#pragma once

#include <functional>
#include <memory>

#include "engine/camera/Ray.h"
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class T> class TypeBinding;
class RenderTexture;

// A rendering camera at its transform's position and rotation, looking along its forward (+z) with +x
// to the right of the screen and +y up. It covers the whole screen, so its aspect is the screen's (its
// target texture's while it has one).
// Screen points are pixels from the bottom left; viewport points run 0..1 over the screen; the z of
// both is the distance in front of the camera along its forward axis, in world units (negative behind).
class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units when orthographic (the interface camera).
    float orthographicSize = 5.0f;
    // What the window clears to before drawing the scene.
    Color backgroundColor{0.53f, 0.78f, 0.95f, 1.0f};
    // Marks the camera Camera::main() can return.
    bool isMain = false;
    // Where Render() draws; while set, the camera's aspect and pixel size are the texture's.
    std::shared_ptr<RenderTexture> targetTexture;

    static void RegisterFields(TypeBinding<Camera>& b);

    // The first enabled camera marked isMain in the current world, in the order they were enabled;
    // null when there is none.
    static Camera* main();

    // Draws the scene through this camera into targetTexture now. Only a window draws: headless, or
    // without a target, nothing is drawn, a warning is logged and the result is false.
    bool Render();
    using RenderBackend = std::function<bool(const Camera& camera, RenderTexture& target)>;
    // A window's drawing of a camera into a texture; null restores the refusal.
    static void SetRenderBackend(RenderBackend backend);

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point (z ignored); parallel to forward when orthographic.
    Ray ScreenPointToRay(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at a distance in front of the camera.
    Vector2 HalfExtents(float depth) const;
};

} // namespace Engine
