/*
 * Boots a LoadingController in a headless world and checks when it lets the target scene take
 * over. SetUp writes a small target scene to a temporary content directory and adds two overlay
 * templates, one with a version label and one without. Tests play the part of the services by
 * setting their static initialized flag and appVersion, then step frames and watch the active
 * scene name, the label text and the log. The flag must be set before the step that is meant to
 * see it.
 */
#include "game/foundation/scenes/LoadingController.h"

#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/scenes/RegisterBootComponents.h"
#include "game/foundation/scenes/SceneLoadingCanvas.h"
#include "game/foundation/core/The.h"
#include "game/publisher/HalvaneManager.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

using HalvaneSpace::HalvaneManager;

class LoadingControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        The::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        HalvaneManager::ResetForTests();
        // A known version, so the label text can be compared exactly.
        HalvaneManager::appVersion = "1.2.3";
        RegisterBootComponents(w.registry());
        Engine::RegisterUIComponents(w.registry());
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        content = std::filesystem::temp_directory_path() / ("bonehold-boot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "Target.json") << R"({"objects": [{"name": "Arrived"}]})";
        w.world.SetContentDirectory(content.string());
        // The label is referenced by the template's id and the child's id joined with a slash. The
        // "bare" template leaves the field unset.
        w.world.templates().Add("loading", nlohmann::json::parse(R"({"id": "loading", "name": "Loading",
            "components": [{"type": "SceneLoadingCanvas",
                            "fields": {"buildVersionLabel": {"ref": "loading/label", "component": "Text"}}}],
            "children": [{"id": "label", "name": "Label", "components": [{"type": "Text"}]}]})"));
        w.world.templates().Add(
            "bare",
            nlohmann::json::parse(R"({"name": "Bare", "components": [{"type": "SceneLoadingCanvas"}]})"));
    }
    void TearDown() override {
        The::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        HalvaneManager::ResetForTests();
        GameTime::ResetForTests();
        std::filesystem::remove_all(content);
    }

    // Only the boot object is in the scene. The arguments are spliced into the JSON unescaped, so
    // they must be plain names.
    LoadingController* LoadBoot(const std::string& overlay, const std::string& scene = "Target") {
        w.Load(R"({"objects": [{"name": "Boot", "components": [{"type": "LoadingController",
                   "fields": {"sceneName": ")" +
               scene + R"(", "loadingPrefab": {"template": ")" + overlay + R"("}}}]}]})");
        return w.world.FindObjectOfType<LoadingController>();
    }

    std::string Label() {
        auto* overlay = CoreSceneManager::loadingObject.Get();
        return overlay && overlay->buildVersionLabel ? overlay->buildVersionLabel->text() : "<none>";
    }

    // Frames of 0.25 s; the engine's load reaches 0.9 after 0.5 s of frames.
    TestSupport::HeadlessWorld w{0.25f};
    // Kept as a member so that TearDown removes exactly the directory SetUp created.
    std::filesystem::path content;
};

// The release frame counts from 1 in steps of 0.25 s: frame 6 is 1.5 s and frame 40 is 10 s.
struct GateCase {
    const char* name;
    float servicesReadyAt;
    int releaseFrame;
};

// Adds the parameter interface to the existing fixture, so its SetUp and helpers serve the
// parameterised test too.
class LoadingGate : public LoadingControllerTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LoadingGate, ReleasesTheSceneInTheFirstFrameAllThreeConditionsHold) {
    LoadBoot("loading");
    int released = 0;
    // Stops at the first frame with the target active. If that never happens, released stays 0
    // after 60 frames (15 s) and the comparison fails instead of looping on.
    for (int frame = 1; frame <= 60 && released == 0; ++frame) {
        // Ready from the first frame whose clock has reached the time.
        HalvaneManager::initialized = static_cast<float>(frame) * 0.25f >= GetParam().servicesReadyAt;
        w.Step();
        if (w.world.scenes().activeSceneName() == "Target") released = frame;
    }
    EXPECT_EQ(released, GetParam().releaseFrame);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    // This object exists only in the file SetUp wrote, so finding it shows that the content was
    // loaded, not just the name changed.
    EXPECT_NE(w.world.FindGameObject("Arrived"), nullptr);
    // The overlay survives the change, still shown, with the version the services hold.
    ASSERT_TRUE(CoreSceneManager::loadingObject);
    EXPECT_TRUE(CoreSceneManager::loadingObject->gameObject().activeSelf());
    EXPECT_EQ(Label(), "BUILD VERSION 1.2.3");
}

// With early services the release waits until frame 6; with services at 10 s it comes in frame 10
// / 0.25 = 40, with no extra frame.
INSTANTIATE_TEST_SUITE_P(Frames, LoadingGate,
                         ::testing::Values(GateCase{"ServicesEarlyMinimumTimeDecides", 0.25f, 6},
                                           GateCase{"ServicesAfterTenSecondsDecide", 10.0f, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingControllerTest, HoldsTheBootSceneWhileTheServicesAreNotReady) {
    HalvaneManager::appVersion = "";
    LoadBoot("loading");
    w.Step(10);
    // Changed while the boot scene waits: a label rewritten before the services are ready would
    // show 9.9 too early.
    HalvaneManager::appVersion = "9.9";
    w.Step(30);
    auto* boot = w.world.FindObjectOfType<LoadingController>();
    ASSERT_NE(boot, nullptr);
    EXPECT_TRUE(boot->loading);
    EXPECT_FALSE(boot->sceneLoaded);
    // Progress is complete while sceneLoaded is still false, so the load is not what holds the
    // scene back.
    EXPECT_FLOAT_EQ(boot->progressScene, 1.0f);
    // The label is written only once the services are up.
    EXPECT_EQ(Label(), "BUILD VERSION ");
    HalvaneManager::initialized = true;
    // One frame is enough, as the other conditions were met long ago.
    w.Step();
    EXPECT_EQ(Label(), "BUILD VERSION 9.9");
    EXPECT_EQ(w.world.scenes().activeSceneName(), "Target");
}

TEST_F(LoadingControllerTest, ALabelLessOverlayShowsNoVersionAndRaisesNothing) {
    HalvaneManager::initialized = true;
    LoadBoot("bare");
    // Six frames match the release frame of the early services case.
    w.Step(6);
    EXPECT_EQ(w.world.scenes().activeSceneName(), "Target");
    EXPECT_EQ(Label(), "<none>");
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 0u);
}

TEST_F(LoadingControllerTest, AMissingSceneIsReportedAsAnExceptionInsteadOfWaitingForever) {
    HalvaneManager::initialized = true;
    LoadBoot("loading", "Nowhere");
    w.Step(10);
    // Ten frames run past the usual release, so a count of one also shows that the error is not
    // logged again each frame.
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(w.log->Contains("Nowhere"));
}

} // namespace
