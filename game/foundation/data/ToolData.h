#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/base/character/CharacterTools.h"

struct ToolVisual {
    Engine::TemplateRef prefab;
    std::string icon;
};

// A gathering tool.
struct ToolData {
    ToolType toolType = ToolType::Invalid;
    // Not read by the game.
    int32_t requiredLevel = 0;
    float gatherInterval = 0.5f;
    // Degrees in front of the character within which deposits are hit.
    float gatherArc = 0.0f;
    std::vector<ToolVisual> toolVisuals;
};
