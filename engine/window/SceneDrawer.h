#pragma once

#include <memory>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Result.h"

namespace Engine {

class Camera;
class RenderLooks;
class World;

// Draws the world's renderers through a camera into the current GL viewport.
class SceneDrawer {
public:
    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    Result<Unit> Init();
    void Draw(const World& world, const Camera& camera, const RenderLooks& looks);

    // The camera's view and projection as GL wants them: the camera looks along +z with +x right and
    // +y up, the camera's aspect (the screen's, or its target texture's), and clip z from -1 at the near plane to 1 at the far one; agrees
    // with Camera::WorldToViewportPoint.
    static Matrix4x4 ViewProjection(const Camera& camera);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
