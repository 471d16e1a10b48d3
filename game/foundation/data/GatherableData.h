#pragma once

#include <cstdint>

#include "engine/scene/FieldTraits.h"
#include "game/base/character/CharacterTools.h"
#include "game/base/resources/Resource.h"
#include "game/presentation/sound/SoundEffect.h"

// A kind of resource deposit: the tool it needs and what each hit gives.
struct GatherableData {
    ToolType requiredToolType = ToolType::Invalid;
    Resource::Type lootType = Resource::Type::Unset;
    int32_t lootStacksPerHit = 0;
    int32_t amountPerStack = 0;
    // Hits until the deposit is depleted.
    int32_t totalHitCount = 0;
    Engine::AssetRef<SoundEffect> lootSpawnSound;
    Engine::AssetRef<SoundEffect> hitSound;
    Engine::AssetRef<SoundEffect> regrowSound;
};
