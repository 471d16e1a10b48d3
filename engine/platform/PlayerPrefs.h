#pragma once

#include <functional>
#include <string>

namespace Engine {

// The device's key-value preference store. Writes are visible at once and reach disk at Save and at
// application quit. A read with the wrong kind returns the default.
class PlayerPrefs {
public:
    // Opens <dataDir>/prefs.sqlite3 (created when missing, with its folder); a store open before is
    // closed first (with a Save). A file that is not a valid database is moved aside to
    // prefs.sqlite3.broken-<unix time>, with the -wal and -shm files it had beside it (as
    // ...broken-<unix time>-wal and -shm), an error is logged and the store starts empty. When the file
    // cannot be opened at all, an error is logged and the store runs in memory.
    static void Open(const std::string& dataDir);
    // An in-memory store for tests; Save keeps nothing on disk.
    static void OpenInMemory();
    // Saves pending changes, then closes; afterwards the store is an empty in-memory one.
    static void Close();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes every pending change in one transaction.
    static void Save();

    // True when changes wait for Save.
    static bool HasPendingChanges();
    // The file of the open store; empty for an in-memory one.
    static std::string FilePath();

    // Closes any store WITHOUT saving and opens a fresh in-memory one; clears the test hook.
    static void ResetForTests();
    // Test only: called inside Save's transaction after all changes are written, before COMMIT
    // (a crash test raises SIGKILL here). Pass an empty function to clear.
    static void SetBeforeCommitHookForTests(std::function<void()> hook);
};

}  // namespace Engine
