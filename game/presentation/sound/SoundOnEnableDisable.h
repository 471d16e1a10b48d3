#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/sound/SoundEffect.h"

// Plays one sound when its object is enabled and another when it is disabled.
class SoundOnEnableDisable : public Engine::Component {
public:
    Engine::AssetRef<SoundEffect> onEnable;
    Engine::AssetRef<SoundEffect> onDisable;
    bool is3D = true;

    static void RegisterFields(Engine::TypeBinding<SoundOnEnableDisable>& b);
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayEffect(const Engine::AssetRef<SoundEffect>& effect) const;
};
