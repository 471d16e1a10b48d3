#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatchingUtility.h"
#include "tests/support/HeadlessWorld.h"

using Engine::QualitySettings;
using Engine::Shader;

namespace {

class GlobalStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Shader::ResetForTests();
        QualitySettings::ResetForTests();
        Engine::StaticBatchingUtility::ResetForTests();
    }
    TestSupport::HeadlessWorld w{0.1f};
};

TEST_F(GlobalStateTest, ShaderGlobalsRoundTripByNameAndById) {
    const int radius = Shader::PropertyToID("_PlayerRadius");
    EXPECT_NE(radius, Shader::PropertyToID("_EnemyRadius"));
    Shader::SetGlobalFloat(radius, 4.5f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_PlayerRadius"), 4.5f);
    Shader::SetGlobalVector("_PlayerCenter", {1, 2, 3, 0});
    EXPECT_FLOAT_EQ(Shader::GetGlobalVector(Shader::PropertyToID("_PlayerCenter")).z, 3.0f);
    Shader::SetGlobalColor("_EnemyColor", Engine::Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(Shader::GetGlobalColor("_EnemyColor").g, 0.3f);
    Shader::SetGlobalTexture("_PlayerTex", "zones/player");
    EXPECT_EQ(Shader::GetGlobalTexture("_PlayerTex"), "zones/player");
    Shader::SetGlobalFloatArray("_SphereSqrRadii", {4, 5, 6});
    EXPECT_EQ(Shader::GetGlobalFloatArray("_SphereSqrRadii"), (std::vector<float>{4, 5, 6}));
    Shader::SetGlobalVectorArray("_SpherePositions", {{1, 0, 0, 0}, {0, 0, 7, 0}});
    ASSERT_EQ(Shader::GetGlobalVectorArray("_SpherePositions").size(), 2u);
    EXPECT_FLOAT_EQ(Shader::GetGlobalVectorArray("_SpherePositions")[1].z, 7.0f);

    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);
    EXPECT_TRUE(Shader::GetGlobalTexture("_Unset").empty());
    Shader::ResetForTests();
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(radius), 0.0f);
    EXPECT_EQ(Shader::PropertyToID("_PlayerRadius"), radius) << "ids outlive a reset";
}

TEST_F(GlobalStateTest, KeywordsSwitchOnAndOff) {
    EXPECT_FALSE(Shader::IsKeywordEnabled("_LOWQUALITY"));
    Shader::EnableKeyword("_LOWQUALITY");
    Shader::EnableKeyword("_LOWQUALITY");
    EXPECT_TRUE(Shader::IsKeywordEnabled("_LOWQUALITY"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("_lowquality"));
    Shader::DisableKeyword("_LOWQUALITY");
    EXPECT_FALSE(Shader::IsKeywordEnabled("_LOWQUALITY"));
}

TEST_F(GlobalStateTest, QualityLevelIsClampedIntoTheLevelList) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    struct {
        int asked, expected;
        bool warns;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 1, true}, {-1, 0, true}, {100, 1, true}};
    for (const auto& c : cases) {
        w.log->entries.clear();
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.asked;
        EXPECT_EQ(w.log->Contains("out of range"), c.warns) << c.asked;
    }
    QualitySettings::SetLevels({"Low", "Medium", "High", "Ultra"}, 9);
    EXPECT_EQ(QualitySettings::count(), 4);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetLevels({}, 0);
    EXPECT_EQ(QualitySettings::count(), 4) << "an empty list is refused";
}

TEST_F(GlobalStateTest, ScreenCaptureIsRefusedHeadlessAndForPathsLeavingTheFolder) {
    struct {
        const char* path;
        const char* reason;
    } cases[] = {{"Screenshots/SS_1.png", "no screen"},
                 {"../outside.png", "must stay below"},
                 {"Screenshots/../../outside.png", "must stay below"},
                 {"/tmp/bonehold-shot.png", "must stay below"},
                 {"", "must stay below"}};
    for (const auto& c : cases) {
        w.log->entries.clear();
        EXPECT_FALSE(Engine::ScreenCapture::CaptureScreenshot(c.path)) << c.path;
        EXPECT_TRUE(w.log->Contains(c.reason)) << c.path;
        if (*c.path) {
            EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
        }
    }
}

TEST_F(GlobalStateTest, StaticBatchingRecordsItsRoots) {
    Engine::GameObject* level = w.world.CreateGameObject("Level");
    Engine::StaticBatchingUtility::Combine(level);
    Engine::StaticBatchingUtility::Combine(nullptr);
    ASSERT_EQ(Engine::StaticBatchingUtility::combinedRoots().size(), 1u);
    EXPECT_EQ(Engine::StaticBatchingUtility::combinedRoots()[0].Get(), level);
    EXPECT_TRUE(w.log->Contains("no object"));
}

} // namespace
