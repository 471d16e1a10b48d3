/*
 * Plays one track by scheduling its sources ahead of time on the DSP clock. StartPlayback starts
 * source 0 and works out when the first section ends; before that moment HandleSectionSwitching
 * schedules the following section on the other of sources 0 and 1, so outros and intros overlap.
 * Source 2 lays a transition over the seam. Queue requests act through nextSection, which
 * UpdateNextSection derives. Loudness runs separately: state changes and stops set a target that
 * HandleVolumeFading approaches.
 */
#include "game/presentation/music/MusicTrack.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"

namespace WendleAudio::MusicSystem {

using Track = DynamicMusicSystem::Track;

// Marks are sample positions, durations are seconds. At 44100 Hz, intro 44100, start 88200, end
// 441000 and stop 485100 give an intro of 1 s, a main part of 8 s and an outro of 1 s.
void Track::Section::CalculateDurations(int sampleRate) {
    if (sampleRate <= 0) return;
    const double rate = sampleRate;
    introDuration = (start - intro) / rate;
    mainDuration = (end - start) / rate;
    outroDuration = (stop - end) / rate;
}

void Track::Transition::CalculateDurations(int sampleRate) {
    if (sampleRate <= 0) return;
    const double rate = sampleRate;
    introDuration = (end - intro) / rate;
    outroDuration = (stop - end) / rate;
}

bool Track::Transition::IsValid() const { return intro >= 0 && end >= 0 && stop >= 0 && !name.empty(); }

bool Track::HasClip() const {
    return std::any_of(sources.begin(), sources.end(), [](const auto& s) { return s && s->clip(); });
}

bool Track::IsPlaying() const {
    return std::any_of(sources.begin(), sources.end(), [](const auto& s) { return s && s->isPlaying(); });
}

// Only sources that play count, so a track with nothing playing is silent too.
bool Track::IsSilent() const {
    return std::none_of(sources.begin(), sources.end(),
                        [](const auto& s) { return s && s->isPlaying() && s->volume() > 0.0f; });
}

void Track::SetMuted(bool value) {
    _muted = value;
    for (auto& source : sources)
        if (source) source->SetMute(value);
}

// The sources get the square of the fade position: 0.5 becomes 0.25.
void Track::ApplyVolume() {
    for (auto& source : sources)
        if (source) source->SetVolume(volume * volume);
}

void Track::StartPlayback(const std::string& sectionName, const std::string& transitionName) {
    if (!HasClip()) return;
    // Sections alternate between sources 0 and 1, so both must exist; without sections source 0 is
    // enough.
    if (!Source(0) || (HasSections() && !Source(1))) {
        Engine::Log::Warning("Music", "Track \"" + name + "\" lacks section source 0 or 1 and does not start");
        return;
    }
    currentFadeDuration = startFadeDuration;
    currentFadeTarget = GetInitialVolume();
    volume = fadeOnStart ? 0.0f : currentFadeTarget;
    isFadingOut = false;
    for (auto& source : sources) {
        if (!source) continue;
        source->Stop();
        source->SetTimeSamples(0);
        source->SetLoop(false);
        source->SetVolume(volume);
    }
    nextSourceToPlayIndex = 0;
    // With -1 the whole clip loops on source 0. That is the case for a track without sections and
    // for a name it does not have.
    currentSection = sectionName.empty() ? (sections.empty() ? -1 : 0) : SectionIndex(sectionName);
    queuedStopSection = -1;
    if (!transitionName.empty()) nextTransition = TransitionIndex(transitionName);
    if (nextTransition >= 0 && !transitions[static_cast<size_t>(nextTransition)].IsValid()) nextTransition = -1;

    Engine::AudioSource* first = Source(0);
    Engine::AudioSource* second = Source(1);
    const double now = Engine::AudioSettings::dspTime();
    if (currentSection < 0) {
        if (first) {
            first->SetLoop(true);
            first->PlayScheduled(now);
        }
        return;
    }
    const Section& section = sections[static_cast<size_t>(currentSection)];
    if (first) first->SetTimeSamples(section.intro);
    if (second) second->SetTimeSamples(section.intro);
    Engine::AudioSource* overlay = Source(2);
    if (nextTransition >= 0 && overlay) {
        const Transition& transition = transitions[static_cast<size_t>(nextTransition)];
        overlay->SetTimeSamples(transition.intro);
        // The transition's end mark and the section's start mark must meet at sync, so the longer
        // intro begins now and the shorter one waits. With 3 s for the transition and 1 s for the
        // section, the section's source starts at now + 2 and both meet at now + 3.
        const double sync = now + std::max(section.introDuration, transition.introDuration);
        if (transition.introDuration > section.introDuration) {
            overlay->PlayScheduled(now);
            if (first) first->PlayScheduled(now + transition.introDuration - section.introDuration);
        } else {
            overlay->PlayScheduled(now + section.introDuration - transition.introDuration);
            if (first) first->PlayScheduled(now);
        }
        overlay->SetScheduledEndTime(sync + transition.outroDuration);
        scheduledSectionSwitchTime = sync + section.mainDuration;
        nextTransition = -1;
    } else {
        scheduledSectionSwitchTime = now + section.introDuration + section.mainDuration;
        if (first) first->PlayScheduled(now);
    }
    UpdateNextSection();
}

// The front of the queue wins, then the linked section, then the current section again. A linked
// name that is not found also repeats the current one.
void Track::UpdateNextSection() {
    if (!queuedSections.empty()) {
        nextSection = queuedSections.front();
        return;
    }
    if (currentSection >= 0) {
        const std::string& linked = sections[static_cast<size_t>(currentSection)].linkedSection;
        const int found = linked.empty() ? -1 : SectionIndex(linked);
        nextSection = found >= 0 ? found : currentSection;
        return;
    }
    nextSection = -1;
}

void Track::HandleVolumeFading(float deltaTime) {
    if (volume == currentFadeTarget) return;
    if (currentFadeDuration <= 0.0f) {
        volume = currentFadeTarget;
    } else {
        // The duration is for a full sweep from 0 to 1: at 2 s, a frame of 0.02 s moves 0.01, and
        // a fade from 0.5 takes 1 s. The clamp lands exactly on the target, which the equality
        // test above needs.
        const float step = deltaTime / currentFadeDuration;
        volume = volume < currentFadeTarget ? std::min(volume + step, currentFadeTarget)
                                            : std::max(volume - step, currentFadeTarget);
    }
    ApplyVolume();
}

void Track::HandleSectionSwitching() {
    if (nextSection < 0 || sections[static_cast<size_t>(nextSection)].name.empty()) return;
    const Transition* transition =
        nextTransition >= 0 ? &transitions[static_cast<size_t>(nextTransition)] : nullptr;
    double lead = sections[static_cast<size_t>(nextSection)].introDuration;
    if (transition) lead = std::max(lead, transition->introDuration);
    const double now = Engine::AudioSettings::dspTime();
    // The longest intro must fit before the switch, with one second to spare for the preparation.
    // With a switch at 100 and a lead of 2, the window opens after 97 and is missed after 98.
    if (!(now > scheduledSectionSwitchTime - (lead + 1.0))) return;
    const double switchTime = scheduledSectionSwitchTime;
    Engine::AudioSource* overlay = Source(2);
    if (switchTime - now < lead) {
        // The preparation window was missed: the section repeats and the transition waits.
        nextSection = currentSection;
    } else if (transition && !transition->name.empty() && overlay) {
        overlay->Stop();
        overlay->SetTimeSamples(transition->intro);
        overlay->PlayScheduled(switchTime - transition->introDuration);
        overlay->SetScheduledEndTime(switchTime + transition->outroDuration);
        nextTransition = -1;
    }
    // Removed only if it is what will play: after a missed window a different queued section stays
    // for the next switch.
    if (!queuedSections.empty() && queuedSections.front() == nextSection) queuedSections.erase(queuedSections.begin());
    // Between switches this index is the source already playing; the flip below gives the free
    // one.
    const int playing = nextSourceToPlayIndex;
    nextSourceToPlayIndex = 1 - nextSourceToPlayIndex;
    const Section& next = sections[static_cast<size_t>(nextSection)];
    // Nothing follows the section marked for stopping: its source runs out after the outro, and
    // the track no longer plays.
    if (currentSection != queuedStopSection) {
        if (Engine::AudioSource* source = Source(nextSourceToPlayIndex)) {
            // The source last played the section before the current one; its tail is long over.
            source->Stop();
            source->SetTimeSamples(next.intro);
            source->PlayScheduled(switchTime - next.introDuration);
            // Without state fades, a state change during playback is heard only from here, when
            // the next section takes the new loudness.
            if (!fadeOnStateSwitch) source->SetVolume(shouldPlayInCurrentState ? 1.0f : 0.0f);
        }
    }
    if (Engine::AudioSource* current = Source(playing)) {
        const double outro = currentSection >= 0 ? sections[static_cast<size_t>(currentSection)].outroDuration : 0.0;
        current->SetScheduledEndTime(switchTime + outro);
    }
    currentSection = nextSection;
    // Adds to the scheduled time, not to now, so late frames do not build up drift. The intro is
    // left out because it plays before the switch: 100 with a main part of 8 gives 108.
    scheduledSectionSwitchTime += next.mainDuration;
    UpdateNextSection();
}

// A null state or an empty id list means the track is audible.
bool Track::BelongsTo(const DynamicMusicSystem::State* state) const {
    if (!state || stateIDs.empty()) return true;
    return std::find(stateIDs.begin(), stateIDs.end(), state->id) != stateIDs.end();
}

void Track::UpdateState(const DynamicMusicSystem::State* state) {
    const bool before = shouldPlayInCurrentState;
    // Updated even when no fade follows, since section switches read it. Fades start only when it
    // flips, and not during a stop fade, whose target of 0 must hold.
    shouldPlayInCurrentState = BelongsTo(state);
    if (!fadeOnStateSwitch || isFadingOut) return;
    if (shouldPlayInCurrentState && !before) UpdateFadeTargetAndDuration(1.0f, stateFadeInDuration);
    else if (!shouldPlayInCurrentState && before) UpdateFadeTargetAndDuration(0.0f, stateFadeOutDuration);
}

void Track::UpdateFadeTargetAndDuration(float target, float duration) {
    currentFadeTarget = target;
    currentFadeDuration = duration;
}

void Track::QueueStop() {
    if (fadeOnStop) {
        isFadingOut = true;
        UpdateFadeTargetAndDuration(0.0f, stopFadeDuration);
        return;
    }
    // Without a fade, everything already queued is still played; the stop comes after the last
    // queued section, or the current one.
    queuedStopSection = queuedSections.empty() ? currentSection : queuedSections.back();
}

void Track::StopImmediate() {
    for (auto& source : sources)
        if (source) source->Stop();
    volume = 0.0f;
    ApplyVolume();
    queuedSections.clear();
}

void Track::QueueSection(const std::string& sectionName, bool queueStop) {
    const int index = SectionIndex(sectionName);
    if (index < 0) return;
    // Must come before QueueStop, which without a fade takes the back of the queue as the last
    // section.
    AddSectionToQueue(index);
    if (queueStop) QueueStop();
}

void Track::QueueSectionNext(bool queueStop) {
    if (sections.empty()) return;
    const int at = currentSection >= 0 ? SectionIndex(sections[static_cast<size_t>(currentSection)].name) : -1;
    // Counts from the current section, not the end of the queue, and wraps: of three sections, 2
    // leads to 0.
    AddSectionToQueue(at < 0 ? 0 : (at + 1) % static_cast<int>(sections.size()));
    if (queueStop) QueueStop();
}

void Track::QueueSectionPrevious(bool queueStop) {
    if (sections.empty()) return;
    const int count = static_cast<int>(sections.size());
    const int at = currentSection >= 0 ? SectionIndex(sections[static_cast<size_t>(currentSection)].name) : -1;
    // Adding count before the modulo keeps the index from going negative: of three sections, 0
    // leads to 2.
    AddSectionToQueue(at < 0 ? count - 1 : (at + count - 1) % count);
    if (queueStop) QueueStop();
}

void Track::QueueSectionFirst() {
    if (!sections.empty()) AddSectionToQueue(0);
}

void Track::AddSectionToQueue(int section) {
    queuedSections.push_back(section);
    UpdateNextSection();
}

void Track::ClearSectionQueue() {
    queuedSections.clear();
    UpdateNextSection();
}

void Track::SetNextTransition(const std::string& transitionName) { nextTransition = TransitionIndex(transitionName); }

// The first match wins, so a repeated name hides the later entry.
int Track::SectionIndex(const std::string& sectionName) const {
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name == sectionName) return static_cast<int>(i);
    return -1;
}

int Track::TransitionIndex(const std::string& transitionName) const {
    for (size_t i = 0; i < transitions.size(); ++i)
        if (transitions[i].name == transitionName) return static_cast<int>(i);
    return -1;
}

Track::Section* Track::FindSection(const std::string& sectionName) { return FindSection(SectionIndex(sectionName)); }

// Takes the -1 of a failed lookup and gives null for it.
Track::Section* Track::FindSection(int index) {
    return index >= 0 && index < static_cast<int>(sections.size()) ? &sections[static_cast<size_t>(index)] : nullptr;
}

Track::Transition* Track::FindTransition(const std::string& transitionName) {
    return FindTransition(TransitionIndex(transitionName));
}

Track::Transition* Track::FindTransition(int index) {
    return index >= 0 && index < static_cast<int>(transitions.size()) ? &transitions[static_cast<size_t>(index)]
                                                                      : nullptr;
}

}  // namespace WendleAudio::MusicSystem
