/*
 * Turns the cue labels of a wave file into a track's timeline. ApplyMarks goes through the
 * sections, then the transitions; ReadMarks finds each label, checks it and writes it through the
 * given pointer, and durations follow once an entry's marks are complete. The first error ends the
 * work, and marks written before it stay set.
 */
#include "game/presentation/music/MusicMarks.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace WendleAudio::MusicSystem {

namespace {

// Labels must match exactly, case included; of equal labels the first in the list counts.
std::optional<uint32_t> FindMark(const Wave::Metadata& metadata, const std::string& label) {
    if (!metadata.cues) return std::nullopt;
    for (const Wave::Cue& cue : *metadata.cues)
        if (cue.name == label) return cue.position;
    return std::nullopt;
}

// Reads "<prefix>.<mark>" for each mark in timeline order: each must exist, come no earlier than the
// one before and lie within the clip.
std::string ReadMarks(const std::string& where, const std::string& prefix, const Wave::Metadata& metadata,
                      int clipSamples, std::initializer_list<std::pair<const char*, int*>> marks) {
    uint32_t previous = 0;
    const char* previousName = nullptr;
    for (const auto& [mark, out] : marks) {
        const std::string label = prefix + "." + mark;
        std::optional<uint32_t> at = FindMark(metadata, label);
        if (!at) return where + ": no cue labelled \"" + label + "\"";
        // A mark exactly at the end is allowed: with 48000 samples, 48000 passes and 48001 fails.
        if (*at > static_cast<uint32_t>(clipSamples)) {
            return where + ": \"" + label + "\" at " + std::to_string(*at) + " lies past the clip's end (" +
                   std::to_string(clipSamples) + " samples)";
        }
        // Equal positions pass, so a section with intro and start both at 0 simply has no intro.
        if (previousName && *at < previous) {
            return where + ": \"" + label + "\" comes before \"" + prefix + "." + previousName + "\"";
        }
        *out = static_cast<int>(*at);
        previous = *at;
        previousName = mark;
    }
    return {};
}

}  // namespace

std::string ApplyMarks(DynamicMusicSystem::Track& track, const Wave::Metadata& metadata, int clipSamples,
                       int frequency) {
    for (auto& section : track.sections) {
        std::string error = ReadMarks("track \"" + track.name + "\" section \"" + section.name + "\"", section.name,
                                      metadata, clipSamples,
                                      {{"intro", &section.intro},
                                       {"start", &section.start},
                                       {"end", &section.end},
                                       {"stop", &section.stop}});
        if (!error.empty()) return error;
        section.CalculateDurations(frequency);
    }
    // A transition has no start mark: its end is the point laid on the section switch, with the
    // intro before it and the outro after.
    for (auto& transition : track.transitions) {
        std::string error =
            ReadMarks("track \"" + track.name + "\" transition \"" + transition.name + "\"", transition.name,
                      metadata, clipSamples,
                      {{"intro", &transition.intro}, {"end", &transition.end}, {"stop", &transition.stop}});
        if (!error.empty()) return error;
        transition.CalculateDurations(frequency);
    }
    return {};
}

}  // namespace WendleAudio::MusicSystem
