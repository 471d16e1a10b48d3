#pragma once

#include <memory>

#include "engine/core/Result.h"

namespace Engine {

class Fonts;
class RenderLooks;
class World;

// Draws the toolkit's widgets over the scene in reference pixels: images as rects of their colour
// and sprite look (with fill), text as cached textures of its glyph runs.
class UIDrawer {
public:
    UIDrawer();
    ~UIDrawer();
    UIDrawer(const UIDrawer&) = delete;
    UIDrawer& operator=(const UIDrawer&) = delete;

    Result<Unit> Init(std::shared_ptr<Fonts> fonts);
    // pixelScale: window pixels per reference pixel, so glyphs are made at the size they show.
    void Draw(const World& world, const RenderLooks& looks, float pixelScale);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
