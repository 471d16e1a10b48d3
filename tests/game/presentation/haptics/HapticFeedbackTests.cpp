/*
 * Tests haptic pulses by reading the calls recorded by the native bridge and the lines in the log.
 * The first pulse copies the haptics setting and looks up the Android view; later ones reuse both,
 * so the tests reset this static state around each case. A changed setting counts only after a
 * refresh or a load. Failures have to end inside the pulse code, so that game actions such as a
 * level-up carry on.
 */
#include "game/presentation/HapticFeedback.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/foundation/save/SaveController.h"
#include "tests/support/game/BuildingTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::NativeBridge;
using Engine::NativeCall;

namespace {

// Writes each recorded call as class.member(args), so whole call sequences can be compared as
// text. A member without arguments, such as a constant, still gets empty brackets.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const NativeCall& call : NativeBridge::Calls()) {
        std::string text = call.className + "." + call.member + "(";
        for (size_t i = 0; i < call.args.size(); ++i) text += (i ? ", " : "") + call.args[i];
        names.push_back(text + ")");
    }
    return names;
}

// Counts log entries that contain the text; an entry that holds it twice still adds one.
size_t CountLines(const Engine::MemorySink& sink, const std::string& text) {
    size_t n = 0;
    for (const auto& entry : sink.entries) n += entry.message.find(text) != std::string::npos;
    return n;
}

// The order is part of the check. On Android these constants are 3, 1 and 2, the numbers that turn
// up again as arguments of the pulses.
const std::vector<std::string> LookUps = {
    "android.view.HapticFeedbackConstants.KEYBOARD_TAP()",
    "android.view.HapticFeedbackConstants.VIRTUAL_KEY()",
    "android.view.HapticFeedbackConstants.FLAG_IGNORE_GLOBAL_SETTING()",
    "com.bonehold.engine.Player.currentActivity()",
    "com.bonehold.engine.PlayerActivity.playerView()",
};

class HapticFeedbackTest : public ::testing::Test {
protected:
    // The setting is switched on after the save data is reset, which would otherwise discard it,
    // and before the first pulse, which takes its copy. Debug level keeps the pulse lines that the
    // pattern test searches for.
    void SetUp() override {
        NativeBridge::ResetForTests();
        HapticFeedback::ResetForTests();
        SaveController::ResetForTests();
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        SaveController::Settings().hapticsOn = true;
    }
    void TearDown() override {
        HapticFeedback::ResetForTests();
        SaveController::ResetForTests();
        NativeBridge::ResetForTests();
    }
    // The bridge matches failures by class and member name, so the look-ups still succeed and only
    // the pulse itself fails.
    void FailPulses() {
        Engine::NativeSettings settings;
        settings.failing = {"android.view.View.performHapticFeedback"};
        NativeBridge::Configure(settings, 0);
    }
    TestSupport::HeadlessWorld h;
};

struct PatternCase {
    const char* name;
    int32_t strength;
    const char* pulse;
};

class HapticPattern : public HapticFeedbackTest, public ::testing::WithParamInterface<PatternCase> {};

// Strengths 1 and 2 share one pattern, while 0 and unlisted values such as 7 fall back to the
// light one.
const PatternCase PatternCases[] = {
    {"LightPulse", 0, "android.view.View.performHapticFeedback(3, 2)"},
    {"StrengthOne", 1, "android.view.View.performHapticFeedback(1, 2)"},
    {"StrengthTwo", 2, "android.view.View.performHapticFeedback(1, 2)"},
    {"AnyOtherStrength", 7, "android.view.View.performHapticFeedback(3, 2)"},
};

TEST_P(HapticPattern, FirstPulseLooksUpTheViewOnceThenAsksItForThePattern) {
    HapticFeedback::Emit(GetParam().strength);
    std::vector<std::string> expected = LookUps;
    expected.push_back(GetParam().pulse);
    EXPECT_EQ(Names(), expected);
    bool logged = false;
    for (const auto& entry : h.log->entries)
        logged = logged || (entry.channel == "Native" && entry.level == Engine::LogLevel::Debug &&
                            entry.message == GetParam().pulse);
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(Strengths, HapticPattern, ::testing::ValuesIn(PatternCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first pulse does the look-ups, and clearing the calls afterwards leaves only what the next
// two add: one call each.
TEST_F(HapticFeedbackTest, LaterPulsesMakeNoLookUp) {
    HapticFeedback::Emit(0);
    NativeBridge::ClearCalls();
    HapticFeedback::Emit(1);
    HapticFeedback::Emit(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"android.view.View.performHapticFeedback(1, 2)",
                                                 "android.view.View.performHapticFeedback(3, 2)"}));
}

TEST_F(HapticFeedbackTest, SwitchedOffMakesNoBridgeCallAtAllNotEvenTheLookUps) {
    SaveController::Settings().hapticsOn = false;
    HapticFeedback::Emit(0);
    HapticFeedback::Emit(1);
    EXPECT_TRUE(NativeBridge::Calls().empty());
    for (const auto& entry : h.log->entries) EXPECT_NE(entry.channel, "Native");
}

TEST_F(HapticFeedbackTest, SwitchingOnTakesEffectAtTheNextPulse) {
    // This pulse makes the haptics code copy the setting while it is off. The second pulse still
    // goes by that copy, although the setting itself is already on.
    SaveController::Settings().hapticsOn = false;
    HapticFeedback::Emit(0);
    SaveController::Settings().hapticsOn = true;
    HapticFeedback::Emit(0);
    EXPECT_TRUE(NativeBridge::Calls().empty()) << "the copy is only refreshed on request";
    HapticFeedback::RefreshHapticSettings();
    HapticFeedback::Emit(0);
    EXPECT_EQ(Names().size(), LookUps.size() + 1);
    EXPECT_EQ(Names().back(), "android.view.View.performHapticFeedback(3, 2)");
}

TEST_F(HapticFeedbackTest, LoadedSettingsRefreshTheSwitch) {
    HapticFeedback::Emit(0);
    NativeBridge::ClearCalls();
    Engine::PlayerPrefs::ResetForTests();
    // The stored settings have no entry for haptics, which then counts as off. The earlier pulse
    // copied it as on, so silence after Load shows that loading refreshed the copy.
    Engine::PlayerPrefs::SetString(SaveController::SETTINGS_SAVE_KEY, R"({"musicOn":true,"soundsOn":true})");
    SaveController::Load();
    HapticFeedback::Emit(0);
    EXPECT_TRUE(NativeBridge::Calls().empty());
    // The fixture does not clear the player prefs, so this test removes what it stored.
    Engine::PlayerPrefs::ResetForTests();
}

TEST_F(HapticFeedbackTest, AFailingPulseIsLoggedOnceAndReachesNoCaller) {
    FailPulses();
    EXPECT_NO_THROW(HapticFeedback::Emit(0));
    EXPECT_NO_THROW(HapticFeedback::Emit(1));
    EXPECT_EQ(CountLines(*h.log, "Haptic pulse failed"), 1u);
    // The second pulse is still sent and recorded after the first has failed; only the log line is
    // held back.
    EXPECT_EQ(Names().back(), "android.view.View.performHapticFeedback(1, 2)");
}

TEST_F(HapticFeedbackTest, AFailingLookUpIsNotRetriedAndMakesNoPulse) {
    Engine::NativeSettings settings;
    settings.failing = {"com.bonehold.engine.Player.currentActivity"};
    NativeBridge::Configure(settings, 0);
    HapticFeedback::Emit(0);
    HapticFeedback::Emit(0);
    // The activity look-up is fourth in the list, and the bridge records a call even when it
    // fails. The fifth look-up and the pulse never follow, and the second Emit adds nothing.
    std::vector<std::string> expected(LookUps.begin(), LookUps.begin() + 4);
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(CountLines(*h.log, "Haptic pulse failed"), 1u);
}

// This test runs without the haptics fixture, so it does the resets itself. The listener, the
// saved level and the last bridge call together show that the pulse was really tried and that its
// failure stopped neither the event nor the save.
TEST(HapticFeedbackMend, ALevelUpCompletesAndSavesWhenThePulseFails) {
    HapticFeedback::ResetForTests();
    Engine::NativeSettings settings;
    settings.failing = {"android.view.View.performHapticFeedback"};
    NativeBridge::Configure(settings, 0);
    BuildingTests::BaseWorld base;
    SaveController::Settings().hapticsOn = true;
    Building* building = base.AddBuilding("Field", Building::Type::PumpkinFarm, 300, nullptr);
    std::vector<int32_t> levels;
    building->onLevelUp.Add([&levels](int32_t level) { levels.push_back(level); });
    EXPECT_NO_THROW(building->LevelUp());
    EXPECT_EQ(levels, std::vector<int32_t>{1});
    EXPECT_EQ(SaveController::Base().buildingMap.at(300).lvl, 1);
    EXPECT_EQ(Names().back(), "android.view.View.performHapticFeedback(1, 2)");
    HapticFeedback::ResetForTests();
    NativeBridge::ResetForTests();
}

}  // namespace
