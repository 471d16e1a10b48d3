#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/devtools/FPSText.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// A label measured over whole seconds of real time, the frame rate given by the world's frame delta.
struct FpsRig {
    explicit FpsRig(int framesPerSecond, bool average = false, int maxFps = 60, float period = 1.0f)
        : run(1.0f / static_cast<float>(framesPerSecond)), rate(framesPerSecond) {
        auto* object = run.world.CreateGameObject("Fps");
        text = object->AddComponent<Engine::Text>();
        label = object->AddComponent<FPSText>();
        label->displayAverage = average;
        label->maxFPS = maxFps;
        label->fpsMeasurePeriod = period;
        // The label starts on the first frame; its first period ends one second later.
        run.Step();
    }

    // The text after each of the next `seconds` periods.
    std::vector<std::string> Seconds(int seconds) {
        std::vector<std::string> shown;
        for (int s = 0; s < seconds; ++s) {
            run.Step(rate);
            shown.push_back(text->text());
        }
        return shown;
    }

    TestSupport::HeadlessWorld run;
    int rate;
    Engine::Text* text = nullptr;
    FPSText* label = nullptr;
};

struct FpsCase {
    const char* name;
    int framesPerSecond;
    const char* shown;
};

class FPSTextRates : public ::testing::TestWithParam<FpsCase> {};

const FpsCase kFpsCases[] = {
    {"AboveTheMaximum", 75, "60+ FPS"},
    {"BelowTheMaximum", 42, "42 FPS"},
    {"AtTheMaximum", 60, "60+ FPS"},
    {"One", 1, "1 FPS"},
};

TEST_P(FPSTextRates, ShowsTheFramesCountedInTheLastSecond) {
    FpsRig rig(GetParam().framesPerSecond);
    // The first period also counts the frame the label started on.
    auto shown = rig.Seconds(2);
    EXPECT_EQ(shown[1], GetParam().shown);
    EXPECT_EQ(rig.label->currentFPS(), GetParam().framesPerSecond);
}

INSTANTIATE_TEST_SUITE_P(FPSText, FPSTextRates, ::testing::ValuesIn(kFpsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FPSText, WritesNothingBeforeTheFirstPeriodEnds) {
    FpsRig rig(60);
    rig.text->SetText("before");
    rig.run.Step(59);
    EXPECT_EQ(rig.text->text(), "before");
    rig.run.Step();
    EXPECT_EQ(rig.text->text(), "60+ FPS");
}

TEST(FPSText, AveragingCountsTheEmptySlotsAsZeroUntilFiveMeasurementsExist) {
    FpsRig rig(60, true);
    EXPECT_EQ(rig.Seconds(6),
              (std::vector<std::string>{"12 FPS", "24 FPS", "36 FPS", "48 FPS", "60+ FPS", "60+ FPS"}));
}

TEST(FPSText, AveragingReplacesTheOldestMeasurementAfterFive) {
    FpsRig rig(32, true);
    rig.Seconds(5);
    EXPECT_EQ(rig.text->text(), "32 FPS");
    // One second at 16 frames a second takes the place of the first 33.
    for (int i = 0; i < 16; ++i) rig.run.runtime.Step(1.0f / 16.0f);
    EXPECT_EQ(rig.text->text(), "28 FPS");
}

TEST(FPSText, AHalfSecondPeriodScalesTheCountToFramesPerSecond) {
    FpsRig rig(40, false, 60, 0.5f);
    rig.run.Step(20);
    rig.run.Step(20);
    EXPECT_EQ(rig.text->text(), "40 FPS");
}

TEST(FPSText, APeriodOfZeroOrLessMeasuresOverOneSecondWithOneWarning) {
    for (float period : {0.0f, -2.0f}) {
        FpsRig rig(42, false, 60, period);
        EXPECT_EQ(rig.label->fpsMeasurePeriod, 1.0f);
        rig.Seconds(2);
        EXPECT_EQ(rig.text->text(), "42 FPS");
        EXPECT_EQ(rig.run.log->Count(Engine::LogType::Warning), 1u);
    }
}

} // namespace
