#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(StartupError, ABrokenStartBehindTheOverlayEndsAHeadlessRunWithExitCodeOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bonehold-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(BONEHOLD_CONTENT, dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "scenes" / "Boot.json", std::ios::trunc)
        << R"({"objects": [{"name": "Boot", "components": [{"type": "LoadingController",
               "fields": {"sceneName": "Nowhere", "loadingPrefab": {"template": "ui/loading_canvas"}}}]}]})";

    // Fixed arguments of this test only.
    const std::string command = std::string(BONEHOLD_EXE) + " --headless --seconds 30 --content " +
                                (dir / "content").string() + " --data-dir " + (dir / "data").string() +
                                " 2>&1 1>/dev/null";
    std::string errors;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) errors.append(buffer, n);
    const int status = pclose(pipe);
    fs::remove_all(dir);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
    EXPECT_NE(errors.find("bonehold: start-up failed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Nowhere"), std::string::npos) << errors;
}

} // namespace
