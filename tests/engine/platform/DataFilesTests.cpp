/*
 * Tests file access confined to the persistent data folder: reading, writing, deleting and
 * creating folders by relative path, and refusing paths that lead outside, whether by dots,
 * absolute names or symbolic links. Each test gets a fresh temporary folder, set as the data path
 * in Application, from which DataFiles resolves its names. Results are checked on the file system
 * directly as well as through DataFiles, and refusals are counted in a captured log. One test
 * kills a child process in mid-write to show that a save is replaced whole or not at all.
 */
#include "engine/platform/DataFiles.h"

#include "engine/core/Log.h"
#include "tests/support/CapturedLog.h"
#include "engine/platform/Application.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <memory>

using Engine::Application;
using Engine::DataFiles;

namespace {

class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        DataFiles::ResetForTests();
        std::filesystem::create_directories(data());
        Application::SetPersistentDataPath(data().string());
    }
    void TearDown() override {
        DataFiles::ResetForTests();
        Application::ResetForTests();
    }
    // One level below the temporary folder, so tests can place files outside the data folder that
    // are still removed with dir.
    std::filesystem::path data() const { return dir.path() / "data"; }
    // Goes round DataFiles, so a fault shared by its read and write cannot hide. Binary mode keeps
    // the bytes as they are on disk.
    std::string ReadRaw(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    TestSupport::CapturedLog captured;
    // Initialised from captured, so it must stay declared after it.
    std::shared_ptr<Engine::MemorySink> sink = captured.sink;
    TempDir dir;
};

TEST_F(DataFilesTest, WritesReadsAndDeletesUnderTheDataFolder) {
    EXPECT_FALSE(DataFiles::Exists("save.json"));
    ASSERT_TRUE(DataFiles::WriteAllText("save.json", "{\"gold\":3}"));
    EXPECT_TRUE(DataFiles::Exists("save.json"));
    EXPECT_EQ(ReadRaw(data() / "save.json"), "{\"gold\":3}");
    auto text = DataFiles::ReadAllText("save.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "{\"gold\":3}");
    // The new text is shorter than the old one (6 characters against 10), so a write that failed
    // to truncate would leave a visible tail.
    ASSERT_TRUE(DataFiles::WriteAllText("save.json", "second"));
    EXPECT_EQ(*DataFiles::ReadAllText("save.json"), "second");
    ASSERT_TRUE(DataFiles::Delete("save.json"));
    EXPECT_FALSE(DataFiles::Exists("save.json"));
    EXPECT_TRUE(DataFiles::Delete("save.json")) << "deleting nothing is fine";
    EXPECT_EQ(sink->Count(Engine::LogType::Error), 0u);
    // No temporary files are left behind.
    EXPECT_TRUE(std::filesystem::is_empty(data()));
}

TEST_F(DataFilesTest, CreatesAndDeletesFolders) {
    ASSERT_TRUE(DataFiles::CreateDirectory("publisher/cache"));
    EXPECT_TRUE(std::filesystem::is_directory(data() / "publisher" / "cache"));
    EXPECT_TRUE(DataFiles::CreateDirectory("publisher/cache")) << "existing folder is fine";
    ASSERT_TRUE(DataFiles::WriteAllText("publisher/cache/a.txt", "a"));
    // Dots are allowed as long as the resolved path stays inside the folder.
    EXPECT_EQ(*DataFiles::ReadAllText("publisher/./cache/../cache/a.txt"), "a");
    // Removes the folder with its contents: publisher still holds cache/a.txt here.
    ASSERT_TRUE(DataFiles::Delete("publisher"));
    EXPECT_FALSE(DataFiles::Exists("publisher"));
    EXPECT_TRUE(std::filesystem::is_directory(data()));
}

// A write does not create parent folders; callers must use CreateDirectory first.
TEST_F(DataFilesTest, WritingIntoAMissingFolderFails) {
    auto result = DataFiles::WriteAllText("nope/file.txt", "x");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error().find("folder does not exist"), std::string::npos);
    EXPECT_FALSE(DataFiles::ReadAllText("missing.txt"));
}

TEST_F(DataFilesTest, PathsThatEscapeTheDataFolderAreRefused) {
    std::ofstream(dir.path() / "outside.txt") << "secret";
    std::filesystem::create_directories(dir.path() / "elsewhere");
    // These two links have harmless names inside the data folder but point outside it, so checking
    // the text of a path is not enough: links have to be resolved.
    std::filesystem::create_symlink(dir.path() / "elsewhere", data() / "link");
    std::filesystem::create_symlink(dir.path() / "outside.txt", data() / "filelink");
    // In a/../../outside.txt the first pair cancels out and the second .. leaves the folder. The
    // last entry leaves, comes back in through data and leaves again. The empty path is refused as
    // well.
    const std::string escapes[] = {"../outside.txt",
                                   "a/../../outside.txt",
                                   (dir.path() / "outside.txt").string(),
                                   "/etc/passwd",
                                   "link/x.txt",
                                   "filelink",
                                   "",
                                   "..",
                                   "./../data/../outside.txt"};
    for (const std::string& path : escapes) {
        // Cleared for each path, so the count below covers just these five calls. Five errors are
        // expected because Exists must log a refusal too, not merely return false.
        sink->entries.clear();
        EXPECT_FALSE(DataFiles::WriteAllText(path, "overwritten")) << path;
        EXPECT_FALSE(DataFiles::ReadAllText(path)) << path;
        EXPECT_FALSE(DataFiles::Exists(path)) << path;
        EXPECT_FALSE(DataFiles::Delete(path)) << path;
        EXPECT_FALSE(DataFiles::CreateDirectory(path)) << path;
        EXPECT_GE(sink->Count(Engine::LogType::Error), 5u) << path;
    }
    // Neither the outside file nor the linked folder was touched, so the calls had no effect
    // before they returned false.
    EXPECT_EQ(ReadRaw(dir.path() / "outside.txt"), "secret");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "elsewhere"));
    // A link that stays inside is fine.
    ASSERT_TRUE(DataFiles::CreateDirectory("real"));
    std::filesystem::create_symlink(data() / "real", data() / "inside");
    EXPECT_TRUE(DataFiles::WriteAllText("inside/ok.txt", "ok"));
    EXPECT_EQ(ReadRaw(data() / "real" / "ok.txt"), "ok");
}

TEST_F(DataFilesTest, TheDataFolderItselfCannotBeDeletedOrWritten) {
    EXPECT_FALSE(DataFiles::Delete("."));
    // Resolves to the data folder itself, although no folder named a exists.
    EXPECT_FALSE(DataFiles::Delete("a/.."));
    EXPECT_FALSE(DataFiles::WriteAllText(".", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(data()));
}

// An empty data path must make calls fail, not resolve names against the working directory.
TEST_F(DataFilesTest, WithoutADataFolderEverythingFails) {
    Application::SetPersistentDataPath("");
    EXPECT_FALSE(DataFiles::WriteAllText("x.txt", "x"));
    EXPECT_FALSE(DataFiles::Exists("x.txt"));
}

TEST_F(DataFilesTest, AWriterKilledBeforeTheRenameLeavesTheOldFileIntact) {
    ASSERT_TRUE(DataFiles::WriteAllText("save.json", "old save"));
    // At 4 MiB this is far larger than the old save, so any part of it reaching save.json would
    // show.
    std::string big(4 * 1024 * 1024, 'n');
    // The kill has to happen in a child, since SIGKILL cannot be caught. The exits with 4 and 5
    // mark a missing temporary file and a write that returned; both are normal exits, so killed
    // would be false. _exit also skips destructors and exit handlers in the child.
    bool killed = RunChildUntilKilled([&] {
        DataFiles::SetBeforeRenameHookForTests([](const std::string& temp) {
            // The new text is fully on disk in the temporary file when the crash comes.
            if (!std::filesystem::exists(temp)) _exit(4);
            std::raise(SIGKILL);
        });
        (void)DataFiles::WriteAllText("save.json", big);
        _exit(5);
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(ReadRaw(data() / "save.json"), "old save");
    EXPECT_EQ(*DataFiles::ReadAllText("save.json"), "old save");
    // A later write succeeds despite the leftover temporary file.
    ASSERT_TRUE(DataFiles::WriteAllText("save.json", "new save"));
    EXPECT_EQ(ReadRaw(data() / "save.json"), "new save");
}

// All 256 byte values include zero and both line-end characters, so the text must not be cut at a
// zero or have its line ends translated. An empty file must read as a success with empty text,
// unlike a missing one.
TEST_F(DataFilesTest, RoundTripsBinaryText) {
    std::string bytes;
    for (int n = 0; n < 256; ++n) bytes += static_cast<char>(n);
    ASSERT_TRUE(DataFiles::WriteAllText("bytes.bin", bytes));
    EXPECT_EQ(*DataFiles::ReadAllText("bytes.bin"), bytes);
    ASSERT_TRUE(DataFiles::WriteAllText("empty.txt", ""));
    EXPECT_EQ(*DataFiles::ReadAllText("empty.txt"), "");
}

}  // namespace
