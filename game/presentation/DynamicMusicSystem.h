#pragma once

#include "engine/scene/Component.h"

namespace WendleAudio::MusicSystem {

// The layered music tracks.
class DynamicMusicSystem : public Engine::Component {
public:
    // Filled in by its own issue.
    void StartPlaybackAllTracks() {}
};

}  // namespace WendleAudio::MusicSystem
