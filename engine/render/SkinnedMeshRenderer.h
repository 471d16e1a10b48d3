#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace Engine {

// A character's renderer. There is no skinning: it is a renderer that code can find by type (shadow
// switches, team colours) with the name of the mesh it would draw.
class SkinnedMeshRenderer : public Renderer {
public:
    std::string mesh;
    static void RegisterFields(TypeBinding<SkinnedMeshRenderer>& b);
};

} // namespace Engine
