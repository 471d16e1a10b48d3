#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/sound/SoundEffect.h"

// A sound that authored scene events play, flat or at the object.
class SoundForEvent : public Engine::Component {
public:
    Engine::AssetRef<SoundEffect> soundToPlay;

    static void RegisterFields(Engine::TypeBinding<SoundForEvent>& b);
    void Play();
    void Play3D();
};
