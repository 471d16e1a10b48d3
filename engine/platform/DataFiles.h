#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <string>

namespace Engine {

// Files under the data folder (Application::persistentDataPath()). Paths are relative to it, with '/'
// separators; a path that is empty, absolute, climbs out with "..", or leads out through a symlink is
// refused: the call fails and logs an error. Every failure is logged on the "DataFiles" channel.
class DataFiles {
public:
    // The full path of a relative one, or a failure when it would leave the data folder.
    static Result<std::string> Resolve(const std::string& path);

    // False for refused paths.
    static bool Exists(const std::string& path);
    static Result<std::string> ReadAllText(const std::string& path);
    // Atomic: writes a temporary file in the same folder, flushes it to disk, then renames it over the
    // target, so readers see the old or the new text, never a part. The folder must exist.
    static Result<Unit> WriteAllText(const std::string& path, const std::string& text);
    // Creates the folder and its parents; fine when it exists already.
    static Result<Unit> CreateDirectory(const std::string& path);
    // Deletes a file, or a folder with everything in it; fine when nothing is there. The data folder
    // itself cannot be deleted.
    static Result<Unit> Delete(const std::string& path);

    // Test only: called by WriteAllText with the temporary file's path after it is flushed, before the
    // rename (a crash test raises SIGKILL here). Pass an empty function to clear.
    static void SetBeforeRenameHookForTests(std::function<void(const std::string& tempPath)> hook);
    static void ResetForTests();
};

}  // namespace Engine
