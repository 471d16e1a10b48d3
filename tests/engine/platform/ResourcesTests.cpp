/*
 * Builds a small data folder on disk, points Application at it and checks which names
 * Resources::LoadText turns into file text and which it reports as errors.
 */
#include "engine/platform/Resources.h"

#include "engine/platform/Application.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using Engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::ResetForTests();
        std::filesystem::create_directories(dir.path() / "content" / "resources" / "sub");
        // Binary mode keeps the line break unchanged, so the exact text comparison holds on
        // platforms that translate it.
        std::ofstream(dir.path() / "content" / "resources" / "GameConfig_x_0.1.0", std::ios::binary) << "{\"a\":\n1}";
        // This file and the next exist so that sub/inner and ../outside are refused for their
        // names, not for want of a file.
        std::ofstream(dir.path() / "content" / "resources" / "sub" / "inner") << "inner";
        std::ofstream(dir.path() / "content" / "outside") << "outside";
        Engine::Application::SetDataPath((dir.path() / "content").string());
    }
    void TearDown() override { Engine::Application::ResetForTests(); }
    TempDir dir;
};

TEST_F(ResourcesTest, ReadsAPackagedTextByName) {
    auto text = Resources::LoadText("GameConfig_x_0.1.0");
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, "{\"a\":\n1}");
}

TEST_F(ResourcesTest, AMissingResourceOrAFolderIsAFailure) {
    EXPECT_EQ(Resources::LoadText("GameConfig_x_9.9.9").error(), "resource not found: GameConfig_x_9.9.9");
    EXPECT_FALSE(Resources::LoadText("sub"));
}

class ResourcesRefusedNameTest : public ResourcesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ResourcesRefusedNameTest, NamesWithSeparatorsAreRefused) {
    auto text = Resources::LoadText(GetParam());
    ASSERT_FALSE(text);
    // A search from position 0 backwards can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.error().rfind("resource name refused", 0), 0u) << text.error();
}

// The last name has an explicit length of 23: 18 characters, a NUL and 4 more. Without it the
// string would end at the NUL and name the existing file.
INSTANTIATE_TEST_SUITE_P(Table, ResourcesRefusedNameTest,
                         ::testing::Values("", ".", "..", "sub/inner", "../outside", "/etc/passwd", "sub\\inner",
                                           std::string("GameConfig_x_0.1.0\0.txt", 23)));

}  // namespace
