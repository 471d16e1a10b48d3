#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/sound/SoundEffect.h"

// Plays a projectile's launch sound where it appears.
class ProjectileSound : public Engine::Component {
public:
    Engine::AssetRef<SoundEffect> projectileBorn;

    static void RegisterFields(Engine::TypeBinding<ProjectileSound>& b);
    void OnEnable() override;
};
