#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/presentation/DynamicMusicSystem.h"

// The facade of the dynamic music. Filled in by its own issue.
class MusicSwitcher : public Engine::Component {
public:
    Engine::Ref<WendleAudio::MusicSystem::DynamicMusicSystem> MusicSystem;

    // Filled in by its own issue.
    void MusicGoNormal() {}
};
