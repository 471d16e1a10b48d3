/*
 * Copies the content into a temporary folder, gives the copy a boot scene that loads a scene
 * called Nowhere, and expects the game to end with exit code 1 and to name that scene.
 */
#include <gtest/gtest.h>

#include "tests/app/GameProcess.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(StartupError, ABrokenStartBehindTheOverlayEndsAHeadlessRunWithExitCodeOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bonehold-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The boot scene is overwritten below, so the work is done on a copy.
    fs::copy(BONEHOLD_CONTENT, dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "scenes" / "Boot.json", std::ios::trunc)
        << R"({"objects": [{"name": "Boot", "components": [{"type": "LoadingController",
               "fields": {"sceneName": "Nowhere", "loadingPrefab": {"template": "ui/loading_canvas"}}}]}]})";

    const TestSupport::RunResult run =
        TestSupport::RunGameProcess("--headless --seconds 30 --content " + (dir / "content").string() +
                                    " --data-dir " + (dir / "data").string());
    // The output is already in memory, so the folder can go before the checks and is removed even
    // when they fail.
    fs::remove_all(dir);
    const std::string& errors = run.output;

    EXPECT_EQ(run.exitCode, 1) << errors;
    EXPECT_NE(errors.find("bonehold: start-up failed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Nowhere"), std::string::npos) << errors;
}

} // namespace
