#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace WendleAudio::MusicSystem {

// The layered music: tracks that play one piece in lockstep, cut into sections that follow each
// other on the DSP clock, and states that decide which tracks are audible. Fades run on unscaled
// time, so the music keeps fading while the game is paused.
class DynamicMusicSystem : public Engine::Component {
public:
    enum class PlayState { stopped = 0, stopping = 1, playing = 2 };

    struct State {
        std::string name;
        std::string id;
    };

    class Track;

    std::vector<Track> tracks;
    std::vector<State> states;
    // Null when no state is set; points into `states`.
    const State* currentState = nullptr;
    Engine::AudioMixerGroupRef outputAudioMixerGroup;
    bool playOnAwake = false;
    float playOnAwakeDelay = 0.0f;

    DynamicMusicSystem();
    ~DynamicMusicSystem() override;

    static void RegisterFields(Engine::TypeBinding<DynamicMusicSystem>& b);

    PlayState CurrentPlayState() const { return _playState; }

    void Awake() override;
    void Update() override;

    void PlayOnAwake();
    void StartPlaybackAllTracks();
    void StartPlaybackAllTracks(const std::string& sectionName);
    void StartPlaybackAllTracks(const std::string& sectionName, const std::string& transitionName);
    void StopPlaybackAllTracks();
    void StopPlaybackAllTracksImmediate();

    void GoToState(const State* state);
    void GoToState(const std::string& name);
    void GoToStateFirst();
    bool CurrentStateIsValid() const;

    void GoToSectionAllTracks(const std::string& sectionName);
    void GoToSectionAllTracks(const std::string& sectionName, const std::string& transitionName);
    void QueueSectionAllTracks(const std::string& sectionName);
    void QueueSectionAllTracks(const std::string& sectionName, bool queueStop);
    void QueueSectionNextAllTracks(bool queueStop);
    void QueueSectionPreviousAllTracks(bool queueStop);
    void QueueStopAllTracks();
    void ClearSectionQueueAllTracks();
    void SetTransitionAllTracks(const std::string& transitionName);

    int GetTrackCount() const;
    // Null when the index is not below the count.
    Track* GetTrack(int index);
    void UpdateOutputAudioMixerGroupAllTracks();

    void UpdateTracks(float deltaTime);

private:
    PlayState _playState = PlayState::stopped;
};

}  // namespace WendleAudio::MusicSystem

// The track completes the system's nested types.
#include "game/presentation/music/MusicTrack.h"
