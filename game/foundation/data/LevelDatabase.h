#pragma once

#include <vector>

#include "game/foundation/data/AssetReference.h"

// The combat levels in play order; each is a template loaded through Assets<Engine::Template>.
struct LevelDatabase {
    std::vector<AssetReference> levelReferences;
};
