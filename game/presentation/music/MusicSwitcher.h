#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/presentation/music/DynamicMusicSystem.h"

// What the game calls to start, stop and switch the layered music.
class MusicSwitcher : public Engine::Component {
public:
    Engine::Ref<WendleAudio::MusicSystem::DynamicMusicSystem> MusicSystem;
    Engine::AudioMixerRef mixer;

    static void RegisterFields(Engine::TypeBinding<MusicSwitcher>& b);

    // Only while the music is stopped; begins at the first section.
    void StartPlayback();
    // Stops every track at once, without a fade.
    void StopAndFadeOut();
    void MusicGoNormal();
    void MusicGoCombat();
};
