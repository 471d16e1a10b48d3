/*
 * Copies zone settings from a scene component into CorruptionManager, which hands them to the
 * shaders. Start sends both textures, and Update sends the centre and radius of a marker that
 * reports having moved. Colours travel separately, through their own change handlers.
 */
#include "game/presentation/zones/CorruptionDebug.h"

#include "game/presentation/zones/CorruptionManager.h"

void CorruptionDebug::RegisterFields(Engine::TypeBinding<CorruptionDebug>& b) {
    b.Field("playerZone", &CorruptionDebug::playerZone)
        .Field("enemyZone", &CorruptionDebug::enemyZone)
        .Field("playerTexture", &CorruptionDebug::playerTexture)
        .Field("enemyTexture", &CorruptionDebug::enemyTexture)
        .Field("playerColor", &CorruptionDebug::playerColor)
        .Field("enemyColor", &CorruptionDebug::enemyColor);
}

void CorruptionDebug::Start() {
    OnPlayerTextureChanged();
    OnEnemyTextureChanged();
}

void CorruptionDebug::Update() {
    // The changed flags are left set: once moved, a marker is pushed every frame.
    if (Engine::Transform* zone = playerZone.Get(); zone && zone->hasChanged()) {
        CorruptionManager::SetPlayerCenter(zone->position());
        // The world scale is taken as the radius, not the diameter: a marker scaled to 7 gives a
        // radius of 7.
        CorruptionManager::SetPlayerRadius(zone->lossyScale().x);
    }
    // Each marker is tested on its own, so an unset or unmoved player marker does not hold back
    // the enemy one.
    if (Engine::Transform* zone = enemyZone.Get(); zone && zone->hasChanged()) {
        CorruptionManager::SetEnemyCenter(zone->position());
        CorruptionManager::SetEnemyRadius(zone->lossyScale().x);
    }
}

void CorruptionDebug::OnPlayerTextureChanged() { CorruptionManager::SetPlayerTexure(playerTexture); }
void CorruptionDebug::OnEnemyTextureChanged() { CorruptionManager::SetEnemyTexture(enemyTexture); }
// Start does not call the colour handlers, so a colour reaches the shaders once its handler is
// called.
void CorruptionDebug::OnPlayerColorChanged() { CorruptionManager::SetPlayerColor(playerColor); }
void CorruptionDebug::OnEnemyColorChanged() { CorruptionManager::SetEnemyColor(enemyColor); }
