#pragma once

#include <vector>

#include "engine/scene/Template.h"

// Map decorations pick one of these.
struct MapObjectVariantData {
    std::vector<Engine::TemplateRef> variants;
};
