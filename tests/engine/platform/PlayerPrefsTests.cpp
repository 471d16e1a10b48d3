/*
 * Checks a key-value store that keeps ints, floats and strings with their kind in an SQLite file.
 * Writes are visible to reads at once but reach the file only at Save or Close, so tests close and
 * reopen the store to read what was really stored. Child processes that kill themselves show which
 * writes survive a crash. Other tests put damaged files in place first and check that they are
 * moved aside whole and replaced by an empty store that works.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "tests/support/CapturedLog.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is static, so whatever an earlier test left open is dropped without being
        // saved.
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        // Runs before the members below are destroyed, so the store lets go of its file while the
        // folder and the log still exist.
        PlayerPrefs::ResetForTests();
    }
    TestSupport::CapturedLog captured;
    std::shared_ptr<Engine::MemorySink> sink = captured.sink;
    TempDir dir;
};

TEST_F(PlayerPrefsTest, RoundTripsTheThreeKindsInMemory) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("i", -42);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetString("s", "hello");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), -42);
    // Exact equality is meant here: a float must come back unchanged and not just close.
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "hello");
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    // For a missing key the caller's own default comes back, not zero.
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
}

TEST_F(PlayerPrefsTest, RoundTripsTheThreeKindsExactlyThroughTheFile) {
    // Values that a careless conversion would change: 0.1 and a third have no exact binary form,
    // the next is the most negative finite float, denorm_min is the smallest positive one, and
    // -0.0 differs from 0.0 only in its sign bit.
    const float floats[] = {0.1f, -3.4028235e38f, std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f,
                            -0.0f};
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    const char* names[] = {"f0", "f1", "f2", "f3", "f4"};
    for (size_t n = 0; n < std::size(floats); ++n) PlayerPrefs::SetFloat(names[n], floats[n]);
    // The length is passed because the text has a zero byte in it, where a plain C string would
    // end. It counts 4 + 1 + 3 + 1 + 3 + 1 characters and 2 bytes for the accented letter, 15 in
    // all.
    PlayerPrefs::SetString("s", std::string("with\0nul and \xc3\xa9", 15));
    PlayerPrefs::Save();
    // Without closing and reopening, the reads below could be answered from memory and would prove
    // nothing about the file.
    PlayerPrefs::Close();

    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    for (size_t n = 0; n < std::size(floats); ++n) {
        // The default is none of the stored values, so a lost key cannot pass as a match.
        float got = PlayerPrefs::GetFloat(names[n], 99.0f);
        // Compares the bytes, because == treats -0.0 and 0.0 as equal and would hide a lost sign.
        EXPECT_EQ(std::memcmp(&got, &floats[n], sizeof got), 0) << n;
    }
    EXPECT_EQ(PlayerPrefs::GetString("s"), std::string("with\0nul and \xc3\xa9", 15));
    EXPECT_EQ(PlayerPrefs::FilePath(), (dir.path() / "prefs.sqlite3").string());
    EXPECT_EQ(sink->Count(Engine::LogType::Error), 0u);
}

TEST_F(PlayerPrefsTest, InfinityAndNaNRoundTripAndDoNotBlockSaving) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("-inf", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a number into NULL, and the value column does not allow NULL.
    // Stored that way, this one key would make the save fail for the others too, which is why an
    // ordinary int is saved along with it.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("other", 1);
    PlayerPrefs::Save();
    // Nothing left pending means that the save went through.
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    // However NaN is written to the file, it still counts as a float, so reading it as a string
    // gives the default.
    EXPECT_EQ(PlayerPrefs::GetString("nan", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("other"), 1);
    EXPECT_EQ(sink->Count(Engine::LogType::Error), 0u);
}

TEST_F(PlayerPrefsTest, ReadWithTheWrongKindReturnsTheDefault) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    // Kinds are never converted, not even from int to float, and the text "12" is not read as a
    // number.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    // The same reads again after a reload, since the kind now has to come from the file.
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), 5);
}

TEST_F(PlayerPrefsTest, OverwritingWithAnotherKindReplacesTheKind) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("k", 1);
    // This save puts the key in the file as an int, so the next one has to replace the kind of an
    // existing row as well as its value.
    PlayerPrefs::Save();
    PlayerPrefs::SetString("k", "now text");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "now text");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFileAtSave) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Save();
    // Takes effect for reads at once, but the row leaves the file only with the save that follows.
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    // Set after DeleteAll but in the same save, so the order has to be kept: the old rows go first
    // and this one stays. Clearing the table last would lose it.
    PlayerPrefs::SetInt("d", 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
}

TEST_F(PlayerPrefsTest, PendingWritesAreVisibleBeforeSaveAndLostWhenKilledBeforeSave) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Save();
    // Closed before the child starts, so that the child opens its own connection; an SQLite
    // connection must not be carried into a forked process.
    PlayerPrefs::Close();

    bool killed = RunChildUntilKilled([&] {
        PlayerPrefs::Open(dir.str());
        PlayerPrefs::SetInt("lost", 2);
        PlayerPrefs::SetInt("kept", 5);
        // A failed check in the child leaves through _exit instead of the signal, so the parent
        // sees that the child was not killed and the assertion below fails.
        if (PlayerPrefs::GetInt("lost") != 2 || PlayerPrefs::GetInt("kept") != 5) _exit(4);
        // SIGKILL cannot be caught and no destructor runs, so nothing gets the chance to save on
        // the way out.
        std::raise(SIGKILL);
    });
    ASSERT_TRUE(killed);
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

TEST_F(PlayerPrefsTest, SavedWritesSurviveAKill) {
    bool killed = RunChildUntilKilled([&] {
        PlayerPrefs::Open(dir.str());
        PlayerPrefs::SetInt("level", 12);
        PlayerPrefs::SetFloat("volume", 0.7f);
        PlayerPrefs::SetString("name", "Bonehold");
        PlayerPrefs::Save();
        // Written after the save, so it marks the border: everything before Save survives the kill
        // and this key does not.
        PlayerPrefs::SetInt("after", 1);
        std::raise(SIGKILL);
    });
    ASSERT_TRUE(killed);
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.7f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Bonehold");
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
}

TEST_F(PlayerPrefsTest, AKillInsideSaveLeavesTheOldStateWhole) {
    // A known saved state for the child to change in three ways: one key overwritten, one deleted
    // and one added. Afterwards none of the three may show, or the save was only half undone.
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();

    bool killed = RunChildUntilKilled([&] {
        PlayerPrefs::Open(dir.str());
        PlayerPrefs::SetInt("a", 2);
        PlayerPrefs::DeleteKey("b");
        PlayerPrefs::SetInt("c", 2);
        // The hook runs inside Save just before the commit, so the process dies with the changes
        // made but the transaction still open. SQLite drops such a transaction when the file is
        // next opened.
        PlayerPrefs::SetBeforeCommitHookForTests([] { std::raise(SIGKILL); });
        PlayerPrefs::Save();
    });
    ASSERT_TRUE(killed);
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, AGarbageFileIsMovedAsideAndTheStoreOpensEmpty) {
    {
        // The inner block closes the stream, so the whole text is on disk before the store opens
        // it.
        std::ofstream out(dir.path() / "prefs.sqlite3", std::ios::binary);
        for (int n = 0; n < 1000; ++n) out << "this is not a database at all " << n << '\n';
    }
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_TRUE(sink->Contains("not a valid database"));
    EXPECT_GE(sink->Count(Engine::LogType::Error), 1u);
    int broken = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (entry.path().filename().string().rfind("prefs.sqlite3.broken-", 0) == 0) ++broken;
    }
    // The damaged file had nothing beside it, so exactly one file is set aside. It is kept and not
    // deleted.
    EXPECT_EQ(broken, 1);
    // The fresh store works.
    PlayerPrefs::SetInt("x", 3);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
}

std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode, because the results are compared byte for byte.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files beside the store whose names start with prefs.sqlite3.broken- and end with `suffix`.
std::vector<std::filesystem::path> BrokenCopies(const std::filesystem::path& dir, const std::string& suffix) {
    std::vector<std::filesystem::path> found;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // The size is checked first because the subtraction below is unsigned and would wrap for a
        // name shorter than the suffix. An empty suffix matches every copy, including the ones
        // ending in -wal and -shm.
        if (name.rfind("prefs.sqlite3.broken-", 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry.path());
    }
    return found;
}

void WriteGarbageStore(const std::filesystem::path& dir) {
    // Replaces whatever store was there, so the result does not depend on earlier contents.
    std::ofstream out(dir / "prefs.sqlite3", std::ios::binary | std::ios::trunc);
    for (int n = 0; n < 1000; ++n) out << "this is not a database at all " << n << '\n';
}

TEST_F(PlayerPrefsTest, AGarbageJournalBesideAGarbageStoreIsKeptWithIt) {
    WriteGarbageStore(dir.path());
    // Neither file is readable, yet the journal may hold data that someone can still recover, so
    // it has to be kept unchanged.
    const std::string journal = "a journal that is no journal either";
    { std::ofstream(dir.path() / "prefs.sqlite3-wal", std::ios::binary) << journal; }
    PlayerPrefs::Open(dir.str());
    auto wal = BrokenCopies(dir.path(), "-wal");
    ASSERT_EQ(wal.size(), 1u);
    EXPECT_EQ(ReadAll(wal[0]), journal);
    // It had no -shm, so none is kept: the one SQLite made while reading is not the store's.
    EXPECT_TRUE(BrokenCopies(dir.path(), "-shm").empty());
    PlayerPrefs::SetInt("x", 3);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
}

TEST_F(PlayerPrefsTest, AWrittenJournalBesideAStoreWhoseHeaderBrokeIsKeptByteForByte) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetString("kept", "in the store");
    // Close saves and, as the last connection, moves the journal into the main file, so this first
    // value is in the store itself.
    PlayerPrefs::Close();
    // A store killed after a save leaves that save in its journal, not yet in the file.
    ASSERT_TRUE(RunChildUntilKilled([&] {
        PlayerPrefs::Open(dir.str());
        PlayerPrefs::SetString("kept", "in the journ");
        PlayerPrefs::Save();
        std::raise(SIGKILL);
    }));
    // Read before the store is opened again, since opening it may change or move the journal. It
    // must not be empty, or the comparison below would prove nothing.
    const std::string journal = ReadAll(dir.path() / "prefs.sqlite3-wal");
    ASSERT_FALSE(journal.empty());
    {
        // Opening for both reading and writing keeps the contents, so only the first 16 bytes are
        // overwritten. That is exactly the length of the mark that begins every SQLite 3 file, and
        // the rest stays as it was.
        std::fstream file(dir.path() / "prefs.sqlite3", std::ios::binary | std::ios::in | std::ios::out);
        file.write("no longer SQLite", 16);
    }
    // Taken after the damage, because this is the state that has to be found again in the copy.
    const std::string broken = ReadAll(dir.path() / "prefs.sqlite3");

    PlayerPrefs::Open(dir.str());

    EXPECT_TRUE(sink->Contains("not a valid database"));
    // The new store must be empty. The old journal must not be replayed into it, or the key would
    // come back.
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    auto file = BrokenCopies(dir.path(), "");
    auto wal = BrokenCopies(dir.path(), "-wal");
    auto shm = BrokenCopies(dir.path(), "-shm");
    // The empty suffix matches all the copies: the store, its -wal and its -shm.
    ASSERT_EQ(file.size(), 3u);
    ASSERT_EQ(wal.size(), 1u);
    ASSERT_EQ(shm.size(), 1u);
    EXPECT_EQ(ReadAll(wal[0]), journal);
    // Cutting the 4 characters of "-wal" gives the name of the copied store. The three copies must
    // share that name, because SQLite finds a journal by the name of its database.
    EXPECT_EQ(ReadAll(wal[0].string().substr(0, wal[0].string().size() - 4)), broken);
    EXPECT_EQ(shm[0].string().substr(0, shm[0].string().size() - 4),
              wal[0].string().substr(0, wal[0].string().size() - 4));
}

TEST_F(PlayerPrefsTest, AnEmptyFileOpensAsAnEmptyStoreWithoutComplaint) {
    { std::ofstream out(dir.path() / "prefs.sqlite3", std::ios::binary); }
    PlayerPrefs::Open(dir.str());
    // SQLite takes a file of zero length as a new, empty database, so this is not treated as
    // damage and no error is logged.
    EXPECT_EQ(sink->Count(Engine::LogType::Error), 0u);
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

TEST_F(PlayerPrefsTest, AMissingDataFolderIsCreated) {
    // Two levels are missing, so creating only the last folder would not be enough.
    auto nested = dir.path() / "a" / "b";
    PlayerPrefs::Open(nested.string());
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite3"));
}

TEST_F(PlayerPrefsTest, KeysAndValuesWithQuotesAndSqlTextRoundTrip) {
    // If a key or value were pasted into the SQL text, the quote would end the string and the rest
    // would run as a command.
    const std::string evil = "'; DROP TABLE prefs; --";
    const std::string quotes = "it's \"quoted\" \\ back`tick";
    std::string big(1024 * 1024, 'x');
    // Changes a letter every 97 bytes, so a megabyte that came back cut or shifted would not
    // compare equal.
    for (size_t n = 0; n < big.size(); n += 97) big[n] = static_cast<char>('a' + n % 26);
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetString(evil, evil);
    PlayerPrefs::SetString(quotes, quotes);
    PlayerPrefs::SetString("big", big);
    // The empty string is a key like any other.
    PlayerPrefs::SetInt("", 9);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetString(evil), evil);
    EXPECT_EQ(PlayerPrefs::GetString(quotes), quotes);
    EXPECT_EQ(PlayerPrefs::GetString("big"), big);
    EXPECT_EQ(PlayerPrefs::GetInt(""), 9);
    // Deleting goes through the same odd key, and the big value still being there afterwards shows
    // that only its own row went.
    PlayerPrefs::DeleteKey(evil);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey(evil));
    EXPECT_TRUE(PlayerPrefs::HasKey("big"));
}

TEST_F(PlayerPrefsTest, CloseSavesAndInMemorySaveKeepsNothingOnDisk) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("closed", 1);
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges());
    // No Save was called, so the key found after reopening was written by Close. Between the two,
    // reads find nothing because no store is open.
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("closed"));
    PlayerPrefs::Open(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("closed"), 1);
    // Takes the place of the open file store, whose keys are then out of sight but still in the
    // file.
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("closed"));
    PlayerPrefs::SetInt("memory", 1);
    // Clears the pending mark and keeps the values readable, although there is no file to write
    // them to.
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(PlayerPrefs::GetInt("memory"), 1);
    EXPECT_EQ(PlayerPrefs::FilePath(), "");
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("memory"));
}

TEST_F(PlayerPrefsTest, ResetForTestsDiscardsPendingChanges) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("pending", 1);
    // Unlike Close, this drops the change without saving it. The second check, after reopening,
    // shows that it did not reach the file either.
    PlayerPrefs::ResetForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
    PlayerPrefs::Open(dir.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
}

TEST_F(PlayerPrefsTest, TheFileHasTheAgreedTable) {
    PlayerPrefs::Open(dir.str());
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    // Read after Close, when the journal has been moved into the main file; before that the table
    // might still be only in the journal.
    std::ifstream in(dir.path() / "prefs.sqlite3", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("SQLite format 3", 0), 0u);
    // SQLite keeps the text of the CREATE TABLE statement in the file as it was written, so even a
    // change of spacing in the statement fails here. The kind names are part of the format, and
    // renaming one would make existing files unreadable.
    EXPECT_NE(bytes.find("CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                         "('int','float','string')), value NOT NULL)"),
              std::string::npos);
}

}  // namespace
