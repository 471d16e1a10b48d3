#pragma once

#include <string>

#include "game/presentation/music/MusicTrack.h"
#include "game/presentation/music/WaveMetadata.h"

namespace WendleAudio::MusicSystem {

// Sets a track's section and transition marks from its clip's cue labels ("Intro.start", ...) and
// works out their durations at the clip's rate. Returns what is wrong, naming track and section, or
// the empty string.
std::string ApplyMarks(DynamicMusicSystem::Track& track, const Wave::Metadata& metadata, int clipSamples,
                       int frequency);

}  // namespace WendleAudio::MusicSystem
