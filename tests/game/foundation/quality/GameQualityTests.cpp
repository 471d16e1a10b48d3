/*
 * Checks how the game picks its quality level and frame rate and applies them. A saved choice
 * comes first, then the remote switch, then the device's memory and graphics chip, and the result
 * is kept for the rest of the run. Choosing a level by hand stores it and updates the shader
 * keyword, the engine level and the marked scene objects together. These inputs and results are
 * static state, so the fixture resets them around each case, and a case must set up its device or
 * saved value before it first asks for the index.
 */
#include "game/foundation/quality/GameQuality.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "game/foundation/quality/PerformanceManager.h"
#include "game/foundation/save/PersistentData.h"
#include "game/foundation/scenes/RegisterBootComponents.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::PlayerPrefs;
using HalvaneSpace::HalvaneManager;

class GameQualityTest : public ::testing::Test {
protected:
    // The decided index is kept between calls, so leaving out one of these resets would let one
    // case's device, config or saved choice decide the next one's result.
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        PersistentData::ResetForTests();
        GameQuality::ResetForTests();
        HalvaneManager::ResetForTests();
        Engine::SystemInfo::ResetForTests();
        Engine::QualitySettings::ResetForTests();
        Engine::Shader::ResetForTests();
    }
    // The same resets run again so that suites in the same program that run later do not inherit a
    // fake device or a stored choice.
    void TearDown() override { SetUp(); }

    static void SetDevice(int32_t memory, int32_t graphicsMemory, const std::string& chip) {
        Engine::DeviceProfile profile;
        profile.systemMemorySize = memory;
        profile.graphicsMemorySize = graphicsMemory;
        profile.graphicsDeviceName = chip;
        Engine::SystemInfo::SetProfile(profile);
    }
};

struct DeviceCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits,
    // without spaces.
    const char* name;
    // With 1 the index is high whatever the device; with 0 the fields below decide.
    int32_t dynamicQuality;
    int32_t memory;
    int32_t graphicsMemory;
    const char* chip;
    int expected;
};

class DeviceQuality : public GameQualityTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceQuality, DecidesTheIndexFromTheRemoteSwitchAndTheDevice) {
    const DeviceCase& c = GetParam();
    HalvaneManager::remoteConfig.dynamic_quality = c.dynamicQuality;
    SetDevice(c.memory, c.graphicsMemory, c.chip);
    EXPECT_EQ(GameQuality::GetUserQualitySettingsIndex(), c.expected);
    // An index worked out from the device does not count as an override.
    EXPECT_FALSE(GameQuality::HasQualityOverride());
}

// The limits are inclusive: 2048 memory with 768 graphics memory still gets high, while 1900 or
// 767 is enough for low. The first bad-chip case has too little of both as well, yet the remote
// switch gives it high.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceQuality,
    ::testing::Values(DeviceCase{"DynamicGivesHighEvenOnTheBadChip", 1, 1024, 256, "Adreno (TM) 308", 1},
                      DeviceCase{"BadChipGetsLow", 0, 3000, 1024, "Adreno (TM) 308", 0},
                      DeviceCase{"OtherChipGetsHigh", 0, 3000, 1024, "Adreno (TM) 618", 1},
                      DeviceCase{"ChipMatchIsCaseSensitive", 0, 3000, 1024, "adreno (tm) 308", 1},
                      DeviceCase{"MemoryBelow2048GetsLow", 0, 1900, 1024, "Mali-G52", 0},
                      DeviceCase{"MemoryAt2048GetsHigh", 0, 2048, 768, "Mali-G52", 1},
                      DeviceCase{"GraphicsMemoryBelow768GetsLow", 0, 4096, 767, "Mali-G52", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameQualityTest, TheDeviceIndexIsCappedByTheEngineLevels) {
    // With a single engine level, 0 is the last valid index, so a device index of 1 would point
    // past the end.
    Engine::QualitySettings::SetLevels({"Only"}, 0);
    EXPECT_EQ(GameQuality::GetQualitySettingsIndexForDevice(), 0);
}

TEST_F(GameQualityTest, ASavedChoiceWinsOverTheDeviceInLaterRuns) {
    HalvaneManager::remoteConfig.dynamic_quality = 0;
    // This device would get index 0 by itself, so the 1 below can come only from the saved choice.
    SetDevice(1024, 256, "Adreno (TM) 308");
    PlayerPrefs::SetInt("QUALITY_SETTINGS", 1);
    EXPECT_EQ(GameQuality::GetUserQualitySettingsIndex(), 1);
    // Decided once per run: a later change of the store is not read again.
    PlayerPrefs::SetInt("QUALITY_SETTINGS", 0);
    EXPECT_EQ(GameQuality::GetUserQualitySettingsIndex(), 1);
}

TEST_F(GameQualityTest, ChoosingLowStoresItSwitchesTheKeywordAndTheMarkedObjects) {
    TestSupport::HeadlessWorld w;
    RegisterBootComponents(w.registry());
    // Perf lists Env as a root, and the marked objects are Env's children. Fancy is to be hidden
    // on low quality; Plain starts inactive and is to be shown on low quality.
    w.Load(R"({"objects": [
        {"id": "perf", "name": "Perf", "components": [{"type": "PerformanceManager",
             "fields": {"rootObjects": [{"ref": "env", "component": "Transform"}]}}]},
        {"id": "env", "name": "Env", "children": [
            {"id": "fancy", "name": "Fancy", "components": [{"type": "ToggleOnLowQuality", "fields": {"enableOnLowQuality": false}}]},
            {"id": "plain", "name": "Plain", "active": false,
             "components": [{"type": "ToggleOnLowQuality", "fields": {"enableOnLowQuality": true}}]}]}]})");
    w.Step();
    Engine::GameObject* fancy = nullptr;
    Engine::GameObject* plain = nullptr;
    // The true argument includes inactive objects; without it Plain would not be found.
    for (auto* marked : w.world.FindObjectsOfType<ToggleOnLowQuality>(true))
        (marked->enableOnLowQuality ? plain : fancy) = &marked->gameObject();
    ASSERT_NE(fancy, nullptr);
    ASSERT_NE(plain, nullptr);
    // Started at the decided index 1.
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("_LOWQUALITY"));
    EXPECT_TRUE(fancy->activeSelf());
    EXPECT_FALSE(plain->activeSelf());

    // No Step follows, so the store, keyword, objects and engine level must all have changed by
    // the time the call returns.
    GameQuality::SetSuggestedQuality(0);
    EXPECT_EQ(PlayerPrefs::GetInt("QUALITY_SETTINGS", -1), 0);
    EXPECT_TRUE(Engine::Shader::IsKeywordEnabled("_LOWQUALITY"));
    EXPECT_FALSE(fancy->activeSelf());
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(GameQuality::IsHighQuality());

    GameQuality::SetSuggestedQuality(1);
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled("_LOWQUALITY"));
    EXPECT_TRUE(fancy->activeSelf());
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_TRUE(GameQuality::IsHighQuality());
}

TEST_F(GameQualityTest, FrameRateIndexMapsClampsAndIsStored) {
    EXPECT_EQ(GameQuality::GetUserFramerateIndex(), 1);
    // An index without a rate, such as 7, gives 60, the rate of index 1, and not that of the
    // nearest index.
    const int rates[] = {GameQuality::GetFramerateFromIndex(0), GameQuality::GetFramerateFromIndex(1),
                         GameQuality::GetFramerateFromIndex(2), GameQuality::GetFramerateFromIndex(7)};
    EXPECT_EQ(rates[0], 30);
    EXPECT_EQ(rates[1], 60);
    EXPECT_EQ(rates[2], 150);
    EXPECT_EQ(rates[3], 60);
    // Storing does clamp to the nearest valid index: 5 becomes 2 here, and -9 becomes 0 below.
    GameQuality::UpdateFramerateIndex(5);
    EXPECT_EQ(GameQuality::GetUserFramerateIndex(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("FRAMERATE_SETTINGS", -1), 2);
    GameQuality::UpdateFramerateIndex(-9);
    EXPECT_EQ(GameQuality::GetUserFramerateIndex(), 0);
}

} // namespace
