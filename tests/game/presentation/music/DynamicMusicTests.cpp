/*
 * Checks DynamicMusicSystem by rendering its output offline and comparing single samples and
 * scheduled DSP times with values worked out by hand. SetUp creates the system with two states; a
 * test then adds tracks, starts playback, steps the clock and reads the track's fields, its
 * sources or the mixed left channel. Tracks get their sections and sources before
 * StartPlaybackAllTracks, and time advances in explicit steps. A frame of 0.02 s is 160 samples,
 * so output sample 8000 is DSP 1.0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/music/DynamicMusicSystem.h"
#include "game/presentation/music/MusicSwitcher.h"
#include "tests/support/OfflineAudio.h"

namespace {

using WendleAudio::MusicSystem::DynamicMusicSystem;
using Track = DynamicMusicSystem::Track;

// Offline at 8 kHz with 0.02 s frames; clips hold their frame index, so the output shows which clip
// frame each source plays.
class DynamicMusic : public ::testing::Test {
protected:
    DynamicMusic() : audio(8000, 0.02f) {}

    void SetUp() override {
        system = audio.world.CreateGameObject("Music")->AddComponent<DynamicMusicSystem>();
        system->states = {{"Normal", "normal"}, {"Combat", "combat"}};
        system->tracks.reserve(4);  // tests hold references to their tracks
        // Gives the system a current state before any track is added; the state tests go on from
        // there.
        system->GoToStateFirst();
    }

    // Marks are frame indices into the clip, with intro <= start <= end <= stop. Durations come
    // from their differences, so they are calculated last: 100, 8100, 80100 and 88100 give 1 s, 9
    // s and 1 s.
    static Track::Section MakeSection(const std::string& name, int intro, int start, int end, int stop,
                                      const std::string& linked = "") {
        Track::Section section;
        section.name = name;
        section.intro = intro;
        section.start = start;
        section.end = end;
        section.stop = stop;
        section.linkedSection = linked;
        section.CalculateDurations(8000);
        return section;
    }

    // Use at most four tracks per test: a fifth would outgrow the reserved space and leave earlier
    // references dangling. The sources of a track share one clip, and a lower sourceCount leaves
    // the later slots unfilled.
    Track& AddTrack(std::vector<Track::Section> sections, int clipFrames = 100000, int sourceCount = 3) {
        Track& track = system->tracks.emplace_back();
        track.name = "track" + std::to_string(system->tracks.size());
        track.sections = std::move(sections);
        auto clip = TestSupport::OfflineAudio::RampClip(clipFrames, 8000);
        for (int i = 0; i < sourceCount; ++i)
            track.sources[static_cast<size_t>(i)] = audio.AddSource(track.name + "/" + std::to_string(i), clip);
        return track;
    }

    // Stops on the first frame boundary at or after dsp, and does nothing if that time has passed.
    void StepTo(double dsp) {
        while (Engine::AudioSettings::dspTime() < dsp) audio.Step();
    }
    Engine::AudioSource& Source(Track& track, int i) { return *track.sources[static_cast<size_t>(i)]; }

    TestSupport::OfflineAudio audio;
    DynamicMusicSystem* system = nullptr;
};

// One section of intro 1 s, main 9 s and outro 1 s, started at DSP 1.0.
TEST_F(DynamicMusic, ASectionRepeatsSampleExactlyOnTheDspClock) {
    Track& track = AddTrack({MakeSection("Main", 100, 8100, 80100, 88100)});
    StepTo(1.0);
    // The sample positions below hold only for a start at exactly 1.0, so the test ends here if
    // the clock is off.
    ASSERT_EQ(Engine::AudioSettings::dspTime(), 1.0);
    system->StartPlaybackAllTracks();
    // Start 1.0 plus intro 1 s plus main 9 s. The outro is not counted, as it overlaps what
    // follows.
    EXPECT_EQ(track.scheduledSectionSwitchTime, 11.0);
    double preparedAt = -1.0;
    while (Engine::AudioSettings::dspTime() < 13.0) {
        const double before = Engine::AudioSettings::dspTime();
        audio.Step();
        // Keeps the time before the step, and only for the first step that leaves source 1
        // playing. A scheduled source already counts as playing, though this one is not heard
        // until 10.0.
        if (preparedAt < 0.0 && Source(track, 1).isPlaying()) preparedAt = before;
    }
    EXPECT_EQ(preparedAt, 9.02) << "the first frame after DSP 9.0";
    // The repeat adds only its main part, 11 + 9 = 20, because its intro runs ahead of the switch.
    EXPECT_EQ(track.scheduledSectionSwitchTime, 20.0);
    EXPECT_EQ(audio.Left(7999), 0.0f);
    EXPECT_EQ(audio.Left(8000), 100.0f) << "source 0 from the intro mark";
    EXPECT_EQ(audio.Left(79999), 72099.0f);
    // The intro of the repeat starts 1 s before the switch, at 11 - 1 = 10.0. Source 0 has played
    // 72000 frames from mark 100 by then, and the two ramps add up.
    EXPECT_EQ(audio.Left(80000), 72100.0f + 100.0f) << "source 1 joins at the intro mark";
    EXPECT_EQ(audio.Left(95999), 88099.0f + 16099.0f);
    EXPECT_EQ(audio.Left(96000), 16100.0f) << "source 0 ends at 12.0 with its outro";
}

class MusicHitch : public DynamicMusic, public ::testing::WithParamInterface<bool> {};

TEST_P(MusicHitch, AHitchOverThePreparationWindowRepeatsTheCurrentSection) {
    const bool hitch = GetParam();
    // Intro: intro 1 s, main 3 s; Loop: intro 1 s. Started at 1.0, the switch is at 5.0 and the
    // preparation window opens after 3.0.
    Track& track = AddTrack({MakeSection("Intro", 0, 8000, 32000, 32000, "Loop"),
                             MakeSection("Loop", 32000, 40000, 72000, 80000)});
    StepTo(1.0);
    system->StartPlaybackAllTracks();
    StepTo(2.9);
    // One long frame begins at 2.9, before the window opens, and ends well after it, so no update
    // falls at the time Loop would be prepared.
    if (hitch) audio.runtime.Step(1.5f);
    StepTo(4.5);
    EXPECT_EQ(track.sections[static_cast<size_t>(track.currentSection)].name, hitch ? "Intro" : "Loop");
    // Intro again ends 3 s after the switch at 5.0, giving 8.0; Loop has a main part of 4 s,
    // giving 9.0. The new time is set during preparation, so it can be read at 4.5, before the
    // switch is heard.
    EXPECT_EQ(track.scheduledSectionSwitchTime, hitch ? 8.0 : 9.0);
    EXPECT_TRUE(Source(track, 1).isPlaying());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAHitch, MusicHitch, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("Hitch") : std::string("Smooth"); });

TEST_F(DynamicMusic, TheFadeVolumeReachesTheSourcesSquared) {
    Track& track = AddTrack({MakeSection("Main", 0, 0, 80000, 80000)});
    system->StartPlaybackAllTracks();
    track.volume = 0.0f;
    track.UpdateFadeTargetAndDuration(1.0f, 2.0f);
    // 50 frames are 1 s, half of the 2 s fade, so the volume is 0.5 and the source gets 0.5 * 0.5.
    audio.Step(50);
    EXPECT_NEAR(track.volume, 0.5f, 1e-5f);
    EXPECT_NEAR(Source(track, 0).volume(), 0.25f, 1e-5f);
}

TEST_F(DynamicMusic, SwitchingStateBackWithinTheFadeTurnsTheFadeAroundWithoutABreak) {
    Track& normal = AddTrack({MakeSection("Main", 0, 0, 80000, 80000)});
    normal.stateIDs = {"normal"};
    Track& drums = AddTrack({MakeSection("Main", 0, 0, 80000, 80000)});
    system->StartPlaybackAllTracks();
    system->GoToState("Combat");
    audio.Step(100);
    // A drop of 0.4 in 2 s means a full fade takes 5 s, or 0.004 per frame. The way back starts
    // from 0.6, so one frame gives 0.604 and 100 frames reach 1.0.
    EXPECT_NEAR(normal.volume, 0.6f, 1e-4f);
    system->GoToState("Normal");
    audio.Step(1);
    EXPECT_NEAR(normal.volume, 0.604f, 1e-4f) << "turns back from where it was";
    audio.Step(99);
    EXPECT_NEAR(normal.volume, 1.0f, 1e-4f);
    EXPECT_EQ(drums.volume, 1.0f) << "a track of every state does not fade";
    EXPECT_TRUE(Source(normal, 0).isPlaying());
    // An unknown state name leaves the current state as it is.
    system->GoToState("Nowhere");
    EXPECT_EQ(system->currentState->name, "Normal");
}

TEST_F(DynamicMusic, ATrackWithoutSectionsLoopsItsWholeClip) {
    Track& track = AddTrack({}, 4000);
    system->StartPlaybackAllTracks();
    // 2 s of playback is four times the length of the 4000-frame clip, so only a looping source
    // still plays.
    audio.Step(100);
    EXPECT_TRUE(Source(track, 0).isPlaying());
    EXPECT_TRUE(Source(track, 0).loop());
    EXPECT_FALSE(Source(track, 1).isPlaying());
}

TEST_F(DynamicMusic, TracksWithoutAClipNeverStartAndTheSystemStops) {
    Track& track = system->tracks.emplace_back();
    track.sections = {MakeSection("Main", 0, 0, 8000, 8000)};
    track.sources[0] = audio.AddSource("empty", nullptr);
    system->StartPlaybackAllTracks();
    audio.Step(1);
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_EQ(system->CurrentPlayState(), DynamicMusicSystem::PlayState::stopped);
}

TEST_F(DynamicMusic, ATrackMissingASectionSourceDoesNotStart) {
    // With one source, slot 1 is unfilled, and a track with sections needs both slots 0 and 1 to
    // overlap them.
    Track& track = AddTrack({MakeSection("Main", 0, 0, 8000, 8000)}, 10000, 1);
    system->StartPlaybackAllTracks();
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_TRUE(audio.captured.sink->Contains("lacks section source 0 or 1"));
}

TEST_F(DynamicMusic, TheSwitcherStopsEveryTrackAtOnceAndTheNextStartBeginsAtTheFirstSection) {
    Track& track = AddTrack({MakeSection("A", 0, 0, 8000, 8000, "B"), MakeSection("B", 8000, 8000, 16000, 16000)});
    auto* switcher = system->gameObject().AddComponent<MusicSwitcher>();
    switcher->MusicSystem = system;
    switcher->StartPlayback();
    // 1.2 s is past the end of A at 1.0, so B is current and the later return to index 0 is a real
    // reset.
    audio.Step(60);
    ASSERT_EQ(track.currentSection, 1);
    switcher->StopAndFadeOut();
    EXPECT_EQ(system->CurrentPlayState(), DynamicMusicSystem::PlayState::stopped);
    EXPECT_FALSE(track.IsPlaying());
    // The state is changed while nothing plays, and the next start has to pick it up.
    switcher->MusicGoCombat();
    switcher->StartPlayback();
    EXPECT_EQ(track.currentSection, 0);
    EXPECT_EQ(system->currentState->name, "Combat") << "the state survives the stop";
    switcher->StartPlayback();
    EXPECT_EQ(system->CurrentPlayState(), DynamicMusicSystem::PlayState::playing);
}

TEST_F(DynamicMusic, AShortTransitionStartsAfterTheSectionAndEndsItsOutroAfterTheSyncPoint) {
    Track& track = AddTrack({MakeSection("Main", 0, 8000, 80000, 80000)});
    Track::Transition transition;
    transition.name = "Hit";
    transition.intro = 90000;
    transition.end = 94000;
    transition.stop = 98000;
    transition.CalculateDurations(8000);
    track.transitions = {transition};
    StepTo(1.0);
    // The transition is chosen by name at the start; its sync point is the start mark of the
    // section, at 2.0.
    system->StartPlaybackAllTracks("", "Hit");
    EXPECT_EQ(track.scheduledSectionSwitchTime, 1.0 + 1.0 + 9.0);
    StepTo(2.6);
    // Section intro 1 s, transition intro 0.5 s: the transition starts at 1.5 from its intro mark and
    // ends 0.5 s after the sync point at 2.0.
    EXPECT_EQ(audio.Left(11999), 3999.0f);
    // Section and transition play together from sample 12000: the section is at 12000 - 8000 =
    // 4000 and the transition at its intro mark. The transition lasts 98000 - 90000 = 8000 frames,
    // so sample 20000 holds the section alone. Sums of this size are exact in a float, which
    // allows EXPECT_EQ.
    EXPECT_EQ(audio.Left(12000), 4000.0f + 90000.0f);
    EXPECT_EQ(audio.Left(19999), 11999.0f + 97999.0f);
    EXPECT_EQ(audio.Left(20000), 12000.0f);
}

}  // namespace
