/*
 * Reads, writes, creates and deletes entries below the persistent data folder, which must be set
 * beforehand. The file operations first pass their path to Resolve, which turns a relative path
 * into an absolute one or refuses it. WriteAllText fills a temporary file beside the target and
 * renames it over the target, so a reader finds the old text or the new one, not a part. Failed
 * logs an error and returns it; errors that come from Resolve are passed on with plain Fail, as
 * they are logged already.
 */
#include "engine/platform/DataFiles.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kChannel = "DataFiles";

// Empty unless a test sets it; WriteAllText calls it just before the rename.
std::function<void(const std::string&)>& BeforeRenameHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

template <class T> Result<T> Failed(std::string message) {
    Log::Error(kChannel, message);
    return Result<T>::Fail(std::move(message));
}

Result<Unit> FailedUnit(std::string message) {
    return Failed<Unit>(std::move(message));
}

// True when path is root or below it (both already normal and absolute).
bool IsWithin(const fs::path& path, const fs::path& root) {
    // Compares whole path components, not characters: "/data/game2" against "/data/game" gives
    // "../game2" and is outside. The root itself gives "." and counts as within.
    fs::path rel = path.lexically_relative(root);
    if (rel.empty()) return false;
    auto first = rel.begin();
    return *first != "..";
}

// Appends the errno text to prefix (GCC 12 misreports "literal + std::string&&" under -Werror).
std::string WithErrno(std::string prefix) {
    prefix.append(std::strerror(errno));
    return prefix;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked. If 4 of 10 go out, the next round starts 4 bytes
        // further with 6 left; a call interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Flushing the folder makes the rename itself last through a crash. Failures are ignored, because
// the new file is already in place by then.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Result<std::string> DataFiles::Resolve(const std::string& path) {
    using R = Result<std::string>;
    const std::string& rootText = Application::persistentDataPath();
    if (rootText.empty()) return Failed<std::string>("no data folder is set; refusing '" + path + "'");
    if (path.empty()) return Failed<std::string>("refusing an empty path");
    // System calls stop at a NUL, so they would act on a shorter path than the one checked here.
    if (path.find('\0') != std::string::npos) return Failed<std::string>("refusing a path with a NUL byte");
    fs::path rel(path);
    if (rel.is_absolute() || rel.has_root_directory() || rel.has_root_name())
        return Failed<std::string>("refusing the absolute path '" + path +
                                   "': paths are relative to the data folder");
    // Normalising moves any leftover ".." to the front, so checking the first part is enough:
    // "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    fs::path norm = rel.lexically_normal();
    if (!norm.empty() && *norm.begin() == "..")
        return Failed<std::string>("refusing '" + path + "': it climbs out of the data folder");
    std::error_code ec;
    fs::path root = fs::absolute(fs::path(rootText), ec).lexically_normal();
    if (ec) return Failed<std::string>("cannot resolve the data folder '" + rootText + "': " + ec.message());
    fs::path full = (root / norm).lexically_normal();
    // Symlinks: compare where the path really leads with where the data folder really is.
    fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return Failed<std::string>("cannot resolve the data folder '" + rootText + "': " + ec.message());
    // The weak form resolves links in the part that exists and takes the rest as written, so a
    // file that is yet to be created can be checked too.
    fs::path realFull = fs::weakly_canonical(full, ec);
    if (ec) return Failed<std::string>("cannot resolve '" + path + "': " + ec.message());
    if (!IsWithin(realFull.lexically_normal(), realRoot.lexically_normal()))
        return Failed<std::string>("refusing '" + path + "': it leads out of the data folder through a link");
    std::string fullText = full.string();
    // A path such as "saves/" keeps its slash through normalising; without this cut, filename() of
    // the result would be empty.
    if (!fullText.empty() && fullText.back() == '/' && fullText.size() > 1) fullText.pop_back();
    return R::Ok(fullText);
}

bool DataFiles::Exists(const std::string& path) {
    auto full = Resolve(path);
    // A refused path reads as absent, though Resolve has logged the refusal.
    if (!full) return false;
    std::error_code ec;
    return fs::exists(*full, ec);
}

Result<std::string> DataFiles::ReadAllText(const std::string& path) {
    auto full = Resolve(path);
    if (!full) return full;
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux, so it is ruled out first to give a clear
    // message.
    if (fs::is_directory(*full, ec)) return Failed<std::string>("cannot read '" + path + "': it is a folder");
    std::ifstream in(*full, std::ios::binary);
    if (!in) return Failed<std::string>("cannot read '" + path + WithErrno("': "));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Failed<std::string>("cannot read '" + path + "': read error");
    return Result<std::string>::Ok(text.str());
}

Result<Unit> DataFiles::WriteAllText(const std::string& path, const std::string& text) {
    auto resolved = Resolve(path);
    if (!resolved) return Fail(resolved.error());
    fs::path full(*resolved);
    if (full.lexically_relative(fs::path(Application::persistentDataPath())).empty() ||
        full.filename().empty() || full.filename() == ".")
        return FailedUnit("cannot write '" + path + "': it names the data folder");
    fs::path dir = full.parent_path();
    std::error_code ec;
    // Missing folders are not made here; CreateDirectory has to come first.
    if (!fs::is_directory(dir, ec))
        return FailedUnit("cannot write '" + path + "': its folder does not exist");
    // Process id and counter keep temporary names apart between running processes and between
    // writes, as in ".save.tmp-1234-0". The file sits in the target's own folder because a rename
    // cannot cross file systems.
    static std::atomic<unsigned> counter{0};
    std::string tempName = ".";
    tempName.append(full.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    tempName.append("-").append(std::to_string(counter++));
    fs::path temp = dir / tempName;
    // O_EXCL makes the open fail if the name is taken, so an existing file or link is never
    // written through.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return FailedUnit("cannot write '" + path + WithErrno("': cannot create a temporary file: "));
    bool ok = WriteAll(fd, text.data(), text.size());
    std::string error = ok ? "" : WithErrno("write failed: ");
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = WithErrno("flush failed: ");
    }
    // close stands first in the condition so that it runs even after a failure, while the test of
    // ok keeps the earlier error text.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = WithErrno("close failed: ");
    }
    // At this point the temporary file is complete and the target still holds its old content.
    if (ok && BeforeRenameHook()) BeforeRenameHook()(temp.string());
    if (ok && ::rename(temp.c_str(), full.c_str()) != 0) {
        ok = false;
        error = WithErrno("rename failed: ");
    }
    // The error text was built at the failing step, so the unlink cannot disturb its errno. The
    // target has not been replaced on this path.
    if (!ok) {
        ::unlink(temp.c_str());
        return FailedUnit("cannot write '" + path + "': " + error);
    }
    SyncDirectory(dir);
    return Ok();
}

Result<Unit> DataFiles::CreateDirectory(const std::string& path) {
    auto full = Resolve(path);
    if (!full) return Fail(full.error());
    std::error_code ec;
    // Creates missing parents as well, and an existing folder is no error, so repeated calls
    // succeed.
    fs::create_directories(*full, ec);
    if (ec) return FailedUnit("cannot create the folder '" + path + "': " + ec.message());
    if (!fs::is_directory(*full, ec))
        return FailedUnit("cannot create the folder '" + path + "': a file is there");
    return Ok();
}

Result<Unit> DataFiles::Delete(const std::string& path) {
    auto full = Resolve(path);
    if (!full) return Fail(full.error());
    fs::path root = fs::absolute(fs::path(Application::persistentDataPath())).lexically_normal();
    fs::path rel = fs::path(*full).lexically_relative(root);
    // Paths such as "." or "a/.." resolve to the root and give "." here; without this stop,
    // remove_all would wipe the player's whole data.
    if (rel.empty() || rel == ".") return FailedUnit("refusing to delete the data folder itself");
    std::error_code ec;
    // Removes a folder with all its content. A path that does not exist is no error, so deleting
    // twice succeeds, and a link is removed without touching what it points to.
    fs::remove_all(*full, ec);
    if (ec) return FailedUnit("cannot delete '" + path + "': " + ec.message());
    return Ok();
}

void DataFiles::SetBeforeRenameHookForTests(std::function<void(const std::string&)> hook) {
    BeforeRenameHook() = std::move(hook);
}

void DataFiles::ResetForTests() {
    BeforeRenameHook() = nullptr;
}

}  // namespace Engine
