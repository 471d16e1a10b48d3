#pragma once

#include <memory>

#include "engine/core/Result.h"

namespace Engine {

class Camera;
class Fonts;
class RenderLooks;
class World;

// Draws the toolkit's widgets: world canvases as quads in the scene, then the screen canvases over
// it in reference pixels; images as rects of their colour and sprite look (with fill), text as cached
// textures of its glyph runs; RectMasks clip what lies below them.
class UIDrawer {
public:
    UIDrawer();
    ~UIDrawer();
    UIDrawer(const UIDrawer&) = delete;
    UIDrawer& operator=(const UIDrawer&) = delete;

    Result<Unit> Init(std::shared_ptr<Fonts> fonts);
    // pixelScale: window pixels per reference pixel, so glyphs are made at the size they show.
    // World canvases are drawn through the camera, in the scene's depth; without one they are not.
    // worldOnly leaves out the screen canvases (a camera drawn into a texture).
    void Draw(const World& world, const RenderLooks& looks, float pixelScale, const Camera* camera,
              bool worldOnly = false);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
