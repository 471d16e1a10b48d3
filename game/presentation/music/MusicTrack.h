/*
 * Holds the playback state of one music layer: a clip divided into named sections and transitions,
 * the sources that play it, and the fade settings for start, stop and state changes. Callers pick
 * sections and transitions by name, while the track remembers its choices as indexes into its
 * vectors. Erasing or reordering entries therefore changes what a stored index refers to. Copying
 * is plain memberwise copying, so the lists and the indexes travel together.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/presentation/music/DynamicMusicSystem.h"
#include "game/presentation/music/WaveMetadata.h"

namespace WendleAudio::MusicSystem {

// One layer of the music: two sources take turns on the sections, a third plays transitions.
// Sections and transitions are held by index into the track's own lists, so a copied track stays
// whole.
class DynamicMusicSystem::Track {
public:
    // The four markers start at -1 because 0 is a usable value and could not stand for one that
    // has not been set.
    struct Section {
        std::string name;
        int intro = -1;
        int start = -1;
        int end = -1;
        int stop = -1;
        double introDuration = 0.0;
        double mainDuration = 0.0;
        double outroDuration = 0.0;
        std::string linkedSection;

        void CalculateDurations(int sampleRate);
    };

    // Unlike a Section it has no start marker and no main duration: only the lead-in and the tail
    // are measured.
    struct Transition {
        std::string name;
        int intro = -1;
        int end = -1;
        int stop = -1;
        double introDuration = 0.0;
        double outroDuration = 0.0;

        void CalculateDurations(int sampleRate);
        bool IsValid() const;
    };

    // Indexes into `sections` / `transitions`; -1 for none.
    int currentSection = -1;
    std::vector<int> queuedSections;
    std::vector<Section> sections;
    // Index 0 is a real section, so test this against -1 and not for truth.
    int queuedStopSection = -1;
    int nextSection = -1;
    std::vector<std::string> stateIDs;
    int nextTransition = -1;
    std::vector<Transition> transitions;
    std::array<Engine::Ref<Engine::AudioSource>, 3> sources;
    // Optional because the wave reader returns none for a missing file or an extension it does not
    // handle; check it before using the sample rate or the cues.
    std::optional<Wave::Metadata> metadata;
    float volume = 0.0f;
    Engine::AudioClipRef clip;
    int nextSourceToPlayIndex = 0;
    // A double, since a float near 10000 can only step by about 0.001, too coarse for lining up
    // audio.
    double scheduledSectionSwitchTime = 0.0;
    bool shouldPlayInCurrentState = true;
    bool fadeOnStateSwitch = true;
    bool fadeOnStart = false;
    bool fadeOnStop = true;
    float stateFadeInDuration = 5.0f;
    float stateFadeOutDuration = 5.0f;
    float startFadeDuration = 5.0f;
    float stopFadeDuration = 5.0f;
    float currentFadeDuration = 0.0f;
    float currentFadeTarget = 0.0f;
    bool isFadingOut = false;
    // Shown by the track list in the name the music is authored under.
    std::string name;

    void StartPlayback(const std::string& sectionName, const std::string& transitionName);
    void HandleVolumeFading(float deltaTime);
    void HandleSectionSwitching();
    void UpdateState(const DynamicMusicSystem::State* state);
    void QueueStop();
    void QueueSection(const std::string& sectionName, bool queueStop);
    void QueueSectionNext(bool queueStop);
    void QueueSectionPrevious(bool queueStop);
    void QueueSectionFirst();
    void AddSectionToQueue(int section);
    void ClearSectionQueue();
    void SetNextTransition(const std::string& transitionName);
    void UpdateNextSection();
    void UpdateFadeTargetAndDuration(float target, float duration);
    // Looks at the state flag alone; neither `volume` nor the mute flag enters into the result.
    float GetInitialVolume() const { return shouldPlayInCurrentState ? 1.0f : 0.0f; }
    void StopImmediate();

    // Keep an index instead of the returned pointer: growing a vector can move its elements and
    // leave pointers into it dangling.
    Section* FindSection(const std::string& sectionName);
    Section* FindSection(int index);
    Transition* FindTransition(const std::string& transitionName);
    Transition* FindTransition(int index);
    int SectionIndex(const std::string& sectionName) const;
    int TransitionIndex(const std::string& transitionName) const;

    bool IsPlaying() const;
    bool IsSilent() const;
    bool HasClip() const;
    bool HasSections() const { return !sections.empty(); }
    bool HasQueuedSection() const { return !queuedSections.empty(); }
    bool Muted() const { return _muted; }
    void SetMuted(bool value);

private:
    bool BelongsTo(const DynamicMusicSystem::State* state) const;
    void ApplyVolume();
    // There is no range check, so `index` must be 0, 1 or 2.
    Engine::AudioSource* Source(int index) const { return sources[static_cast<size_t>(index)].Get(); }

    bool _muted = false;
};

}  // namespace WendleAudio::MusicSystem
