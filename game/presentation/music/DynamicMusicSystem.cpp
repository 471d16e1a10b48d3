/*
 * Runs the music as a small state machine over a set of tracks. Loading fills tracks and states,
 * taking section marks from each clip's wave file; Awake picks the first state and may start
 * playback after a delay. The AllTracks calls hand a request to every track, which schedules its
 * own sources. Update drives fades and section switches until no track plays, or all are silent
 * while stopping, and the system is stopped again.
 */
#include "game/presentation/music/DynamicMusicSystem.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "game/foundation/data/DataRecordReader.h"
#include "game/presentation/music/MusicMarks.h"
#include "game/presentation/music/WaveReader.h"

namespace WendleAudio::MusicSystem {

namespace {

using Json = nlohmann::json;
using Track = DynamicMusicSystem::Track;

// If something else started the music during the wait, StartPlaybackAllTracks finds a state other
// than stopped and does nothing.
Engine::Routine PlayAfter(DynamicMusicSystem* system, float delay) {
    co_await Engine::WaitForSeconds(delay);
    system->PlayOnAwake();
}

void ReadSection(const Json& v, Track::Section& out, Engine::LoadContext& ctx) {
    DataRecordReader(v, ctx).Field("name", out.name, true).Field("linkedSection", out.linkedSection).Finish();
}

void ReadTransition(const Json& v, Track::Transition& out, Engine::LoadContext& ctx) {
    DataRecordReader(v, ctx).Field("name", out.name, true).Finish();
}

// A track names its sections and transitions; their marks come from the cue labels of its clip.
void ReadTrack(const Json& v, Track& track, Engine::LoadContext& ctx) {
    DataRecordReader reader(v, ctx);
    reader.Field("name", track.name, true)
        .Field("stateIDs", track.stateIDs)
        .Field("fadeOnStateSwitch", track.fadeOnStateSwitch)
        .Field("fadeOnStart", track.fadeOnStart)
        .Field("fadeOnStop", track.fadeOnStop)
        .Field("stateFadeInDuration", track.stateFadeInDuration)
        .Field("stateFadeOutDuration", track.stateFadeOutDuration)
        .Field("startFadeDuration", track.startFadeDuration)
        .Field("stopFadeDuration", track.stopFadeDuration)
        .Known("sections")
        .Known("transitions")
        .Known("sources")
        .Known("clip")
        .Finish();
    if (auto it = v.find("sections"); it != v.end()) {
        Engine::LoadContext::Scope scope(ctx, "sections");
        if (!it->is_array()) ctx.Fail("expected an array");
        // Array order becomes the section index: playback begins at index 0 when no section is
        // named, and the next and previous calls step through this order.
        track.sections.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            Engine::LoadContext::Scope item(ctx, i);
            ReadSection((*it)[i], track.sections[i], ctx);
        }
    }
    if (auto it = v.find("transitions"); it != v.end()) {
        Engine::LoadContext::Scope scope(ctx, "transitions");
        if (!it->is_array()) ctx.Fail("expected an array");
        track.transitions.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            Engine::LoadContext::Scope item(ctx, i);
            ReadTransition((*it)[i], track.transitions[i], ctx);
        }
    }
    if (auto it = v.find("sources"); it != v.end()) {
        Engine::LoadContext::Scope scope(ctx, "sources");
        // Position gives the role: sources 0 and 1 take turns with the sections, source 2 plays
        // transitions. A longer list would write past the slots.
        if (!it->is_array() || it->size() > track.sources.size()) ctx.Fail("expected up to three sources");
        for (size_t i = 0; i < it->size(); ++i) {
            Engine::LoadContext::Scope item(ctx, i);
            Engine::ReadField((*it)[i], track.sources[i], ctx);
        }
    }
    auto clip = v.find("clip");
    // A track without a clip keeps its sections but gets no marks or durations.
    if (clip == v.end() || clip->is_null()) return;
    {
        Engine::LoadContext::Scope scope(ctx, "clip");
        Engine::ReadField(*clip, track.clip, ctx);
    }
    if (!track.clip) return;
    // The labels are read from the wave file, not the loaded clip, so the id is taken from the
    // JSON again: "theme" gives audio/theme.wav under the content directory. The entry must be an
    // object, since value() throws on other types.
    const std::string id = clip->value("clip", std::string());
    const std::string path = (std::filesystem::path(ctx.world().contentDirectory()) / "audio" / (id + ".wav")).string();
    track.metadata = Wave::Reader::GetMetadata(path);
    if (!track.metadata) ctx.Fail("track \"" + track.name + "\": cannot read the cue labels of " + path);
    std::string error = ApplyMarks(track, *track.metadata, track.clip->samples(), track.clip->frequency());
    if (!error.empty()) ctx.Fail(error);
}

}  // namespace

// Defined here because the vector of tracks needs a complete Track, which the class definition
// itself does not have.
DynamicMusicSystem::DynamicMusicSystem() = default;
DynamicMusicSystem::~DynamicMusicSystem() = default;

void DynamicMusicSystem::RegisterFields(Engine::TypeBinding<DynamicMusicSystem>& b) {
    b.Field("tracks",
            [](DynamicMusicSystem& self, const Json& v, Engine::LoadContext& ctx) {
                if (!v.is_array()) ctx.Fail("expected an array of tracks");
                // Sized first: the source references resolve into the tracks later.
                self.tracks.clear();
                self.tracks.resize(v.size());
                for (size_t i = 0; i < v.size(); ++i) {
                    Engine::LoadContext::Scope scope(ctx, i);
                    ReadTrack(v[i], self.tracks[i], ctx);
                }
            })
        .Field("states",
               [](DynamicMusicSystem& self, const Json& v, Engine::LoadContext& ctx) {
                   if (!v.is_array()) ctx.Fail("expected an array of states");
                   self.states.clear();
                   // It points into the list just cleared, so it must not survive.
                   self.currentState = nullptr;
                   for (size_t i = 0; i < v.size(); ++i) {
                       Engine::LoadContext::Scope scope(ctx, i);
                       State state;
                       DataRecordReader(v[i], ctx).Field("name", state.name).Field("id", state.id).Finish();
                       self.states.push_back(std::move(state));
                   }
               })
        .Field("outputAudioMixerGroup", &DynamicMusicSystem::outputAudioMixerGroup)
        .Field("playOnAwake", &DynamicMusicSystem::playOnAwake)
        .Field("playOnAwakeDelay", &DynamicMusicSystem::playOnAwakeDelay);
}

// The first state is applied even without playOnAwake, so each track knows whether it is audible
// before a later start.
void DynamicMusicSystem::Awake() {
    if (playOnAwake) Engine::StartCoroutine(*this, PlayAfter(this, playOnAwakeDelay));
    GoToStateFirst();
}

void DynamicMusicSystem::Update() {
    if (_playState != PlayState::stopped) UpdateTracks(Engine::Time::unscaledDeltaTime());
}

void DynamicMusicSystem::PlayOnAwake() { StartPlaybackAllTracks(); }

void DynamicMusicSystem::StartPlaybackAllTracks() { StartPlaybackAllTracks(std::string(), std::string()); }

void DynamicMusicSystem::StartPlaybackAllTracks(const std::string& sectionName) {
    StartPlaybackAllTracks(sectionName, std::string());
}

// Acts only from stopped. The state is settled before any track starts; one that is no longer
// listed gives way to the first. If no track manages to play, the next UpdateTracks returns the
// system to stopped.
void DynamicMusicSystem::StartPlaybackAllTracks(const std::string& sectionName, const std::string& transitionName) {
    if (_playState != PlayState::stopped) return;
    _playState = PlayState::playing;
    if (!CurrentStateIsValid()) GoToStateFirst();
    for (Track& track : tracks) track.StartPlayback(sectionName, transitionName);
}

// Only requests the end: each track fades out or marks its last section, and UpdateTracks sets
// stopped later. Calls while already stopping are ignored.
void DynamicMusicSystem::StopPlaybackAllTracks() {
    if (_playState != PlayState::playing) return;
    _playState = PlayState::stopping;
    for (Track& track : tracks) track.QueueStop();
}

void DynamicMusicSystem::StopPlaybackAllTracksImmediate() {
    if (_playState == PlayState::stopped) return;
    for (Track& track : tracks) track.StopImmediate();
    _playState = PlayState::stopped;
}

// The pointer is kept, so it must be null or point at an element of states; with null every track
// is audible.
void DynamicMusicSystem::GoToState(const State* state) {
    currentState = state;
    for (Track& track : tracks) track.UpdateState(state);
}

// An unknown name leaves the current state as it is.
void DynamicMusicSystem::GoToState(const std::string& name) {
    for (const State& state : states) {
        if (state.name == name) {
            GoToState(&state);
            return;
        }
    }
}

void DynamicMusicSystem::GoToStateFirst() { GoToState(states.empty() ? nullptr : &states.front()); }

bool DynamicMusicSystem::CurrentStateIsValid() const {
    if (!currentState) return false;
    for (const State& state : states)
        if (state.id == currentState->id) return true;
    return false;
}

void DynamicMusicSystem::GoToSectionAllTracks(const std::string& sectionName) {
    GoToSectionAllTracks(sectionName, std::string());
}

// From stopped this starts playback in the section. While playing it replaces whatever was queued,
// and the change comes at the next section switch, not at once. An empty transition name keeps one
// set earlier.
void DynamicMusicSystem::GoToSectionAllTracks(const std::string& sectionName, const std::string& transitionName) {
    if (_playState != PlayState::playing) {
        StartPlaybackAllTracks(sectionName, transitionName);
        return;
    }
    for (Track& track : tracks) {
        // Cleared first because QueueSection appends.
        track.ClearSectionQueue();
        track.QueueSection(sectionName, false);
        if (!transitionName.empty()) track.nextTransition = track.TransitionIndex(transitionName);
    }
}

void DynamicMusicSystem::QueueSectionAllTracks(const std::string& sectionName) {
    QueueSectionAllTracks(sectionName, false);
}

// Each track looks the name up itself; one without that section ignores the request, queueStop
// included.
void DynamicMusicSystem::QueueSectionAllTracks(const std::string& sectionName, bool queueStop) {
    for (Track& track : tracks) track.QueueSection(sectionName, queueStop);
}

void DynamicMusicSystem::QueueSectionNextAllTracks(bool queueStop) {
    for (Track& track : tracks) track.QueueSectionNext(queueStop);
}

void DynamicMusicSystem::QueueSectionPreviousAllTracks(bool queueStop) {
    for (Track& track : tracks) track.QueueSectionPrevious(queueStop);
}

void DynamicMusicSystem::QueueStopAllTracks() {
    for (Track& track : tracks) track.QueueStop();
}

void DynamicMusicSystem::ClearSectionQueueAllTracks() {
    for (Track& track : tracks) track.ClearSectionQueue();
}

// An unknown name gives index -1 and so drops a pending transition.
void DynamicMusicSystem::SetTransitionAllTracks(const std::string& transitionName) {
    for (Track& track : tracks) track.SetNextTransition(transitionName);
}

int DynamicMusicSystem::GetTrackCount() const { return static_cast<int>(tracks.size()); }

DynamicMusicSystem::Track* DynamicMusicSystem::GetTrack(int index) {
    return index >= 0 && index < GetTrackCount() ? &tracks[static_cast<size_t>(index)] : nullptr;
}

// Assigning outputAudioMixerGroup alone does not reach the sources; this call hands it to them.
void DynamicMusicSystem::UpdateOutputAudioMixerGroupAllTracks() {
    for (Track& track : tracks)
        for (auto& source : track.sources)
            if (source) source->SetOutputAudioMixerGroup(outputAudioMixerGroup);
}

void DynamicMusicSystem::UpdateTracks(float deltaTime) {
    bool anyPlaying = false;
    bool allSilent = true;
    for (Track& track : tracks) {
        // Fading comes before the silence test, so a stop fade that ends in this frame can end
        // playback in this frame.
        track.HandleVolumeFading(deltaTime);
        if (!track.IsPlaying()) continue;
        anyPlaying = true;
        track.HandleSectionSwitching();
        if (!track.IsSilent()) allSilent = false;
    }
    // Silence ends playback only while stopping: otherwise tracks silenced by the state keep
    // running in step, ready to fade in.
    if (!anyPlaying) StopPlaybackAllTracksImmediate();
    else if (_playState == PlayState::stopping && allSilent) StopPlaybackAllTracksImmediate();
}

}  // namespace WendleAudio::MusicSystem
