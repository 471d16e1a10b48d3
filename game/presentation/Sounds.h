#pragma once

#include "engine/scene/FieldTraits.h"
#include "game/presentation/SoundEffect.h"

// The registry asset of every shared sound, with the mixer effects.
struct Sounds {
    // Filled in by its own issue.
    Engine::AssetRef<SoundEffect> playerSpawn;
    Engine::AssetRef<SoundEffect> startHitAxe;
    Engine::AssetRef<SoundEffect> startHitPickaxe;
    Engine::AssetRef<SoundEffect> startHitSickle;
    Engine::AssetRef<SoundEffect> hitAddon;
    Engine::AssetRef<SoundEffect> lootStartFly;
    Engine::AssetRef<SoundEffect> spawnResourceToConsume;
    Engine::AssetRef<SoundEffect> pickUp;
    Engine::AssetRef<SoundEffect> release;
    Engine::AssetRef<SoundEffect> progressBar;
    Engine::AssetRef<SoundEffect> resourceAddedToCauldronNew;
    Engine::AssetRef<SoundEffect> buildNew;
    Engine::AssetRef<SoundEffect> upgradeNew;
    Engine::AssetRef<SoundEffect> unitTakeDamage;
    Engine::AssetRef<SoundEffect> unitDead;
    // Filled in by its own issue.
    void UnMuffleForUi() const {}
    // Filled in by its own issue.
    void SpyModeOff() const {}
};
