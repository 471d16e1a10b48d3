#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace Engine {

// A flat sprite, named, tinted and ordered among other sprites.
class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;

    static void RegisterFields(TypeBinding<SpriteRenderer>& b);
};

} // namespace Engine
