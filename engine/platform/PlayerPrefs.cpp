/*
 * Keeps typed preferences in memory and stores them in one SQLite table. Getters answer from the
 * in-memory values alone; setters and deletes change those values at once and queue the same
 * change in pending. Saving writes the queue in a single transaction, and Open, OpenInMemory and
 * Close save before they drop the current state. Open loads every usable row, and moves a file
 * that proves not to be a sound database aside so that it can start with an empty one. With no
 * database open everything still works, but only in memory. All of it shares one PrefsState,
 * guarded by its mutex.
 */
#include "engine/platform/PlayerPrefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

namespace {

constexpr const char* kChannel = "PlayerPrefs";
constexpr const char* kFileName = "prefs.sqlite3";
// The value column has no declared type, so SQLite keeps each value in the storage class it was
// bound with. The kind column tells the loader which of the three types to restore.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
    "('int','float','string')), value NOT NULL);";

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    // Recursive, so that a commit hook may call PlayerPrefs on the same thread while a save holds
    // the lock.
    std::recursive_mutex mutex;
    sqlite3* db = nullptr;
    std::filesystem::path file;
    // What the getters see, pending changes included. The transparent comparison lets Read look up
    // a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
    // A key with no value is a pending delete.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // Applied before the entries in pending, so keys set after a DeleteAll survive it.
    bool pendingDeleteAll = false;
    std::function<void()> beforeCommitHook;
};

// Built on first use and shared by every function here; callers lock its mutex before touching the
// rest.
PrefsState& State() {
    static PrefsState state;
    return state;
}

// SQLite leaves the handle null when it cannot allocate one, and then there is no connection to
// ask for a message.
std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    // Finalizing a null statement does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return _rc == SQLITE_OK && _stmt; }
    int prepareCode() const { return _rc; }
    sqlite3_stmt* get() const { return _stmt; }
    bool BindText(int index, const std::string& text) {
        // The length is given explicitly, so text with embedded zero bytes is bound whole, and
        // SQLITE_TRANSIENT makes SQLite copy it, so the string need not outlive the call.
        return sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
               SQLITE_OK;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_ERROR;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The text is copied into error before the next line frees SQLite's buffer; freeing null
        // is harmless.
        error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Saves nothing and leaves the values in memory, so callers that want to keep pending changes run
// SaveLocked first.
void CloseDb(PrefsState& s) {
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
    s.file.clear();
}

void ClearMemory(PrefsState& s) {
    s.values.clear();
    s.pending.clear();
    s.pendingDeleteAll = false;
}

// NotADatabase blames the file's content and lets Open move it aside. Failed covers causes such as
// a locked file or an I/O error, where the file must stay in place.
enum class OpenOutcome { Opened, NotADatabase, Failed };

// Opens the file, checks it is a sound database with the expected table, and loads every row.
OpenOutcome TryOpen(const std::filesystem::path& file, sqlite3*& outDb,
                    std::map<std::string, Value, std::less<>>& outValues, std::string& error) {
    // Open may call this twice with the same arguments, so both outputs start clean. On failure
    // outDb stays null, but outValues can hold the rows read before the error.
    outDb = nullptr;
    outValues.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before the close, because it belongs to the handle. A failed open
        // can still hand back a handle that has to be closed.
        error = DbError(db);
        sqlite3_close_v2(db);
        return OpenOutcome::Failed;
    }
    // Extended codes carry detail in their upper bits, which is why the checks below mask with
    // 0xff: 267 & 0xff is 11, SQLITE_CORRUPT.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // SQLite opens a -wal lying beside the file whatever the file holds, and the last connection to
    // close checkpoints it and deletes it (and the -shm it made). Until the store has proved sound,
    // closing must leave the journal alone, or a broken store loses its journal before it is moved.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Takes the error code before closing, since the handle is gone afterwards. Pass true when the
    // content is known to be bad although SQLite reported no error code for it. The close may come
    // while a Statement is still alive; sqlite3_close_v2 then waits for it to be finalized.
    auto fail = [&](bool corrupt) {
        int code = sqlite3_errcode(db) & 0xff;
        sqlite3_close_v2(db);
        return corrupt || code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenOutcome::NotADatabase
                                                                          : OpenOutcome::Failed;
    };
    {
        // Opening does not read the file, so one that is no database shows up here first. The
        // enclosing block finalizes the check before the journal mode changes, which SQLite
        // refuses while another statement is still reading.
        Statement check(db, "PRAGMA quick_check;");
        if (!check.ok()) {
            error = DbError(db);
            return fail(false);
        }
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            error = DbError(db);
            return fail(false);
        }
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        if (!text || std::string(reinterpret_cast<const char*>(text)) != "ok") {
            error =
                std::string("integrity check failed: ") + (text ? reinterpret_cast<const char*>(text) : "?");
            return fail(true);
        }
    }
    // FULL makes SQLite sync the write-ahead log at each commit, so a committed save survives a
    // power loss.
    if (!Exec(db, "PRAGMA journal_mode=WAL;", error) || !Exec(db, "PRAGMA synchronous=FULL;", error) ||
        !Exec(db, kCreateTable, error)) {
        return fail(false);
    }
    // The table must have the agreed shape; a foreign table of that name makes the file unusable.
    Statement select(db, "SELECT key, kind, value FROM prefs;");
    if (!select.ok()) {
        // A plain SQL error here means a foreign table of that name (missing columns); a busy or I/O
        // error is not the file's fault and must not move a good store aside.
        error = DbError(db);
        return fail((sqlite3_errcode(db) & 0xff) == SQLITE_ERROR);
    }
    // A row that fits its kind is stored and continues the loop; one that does not falls through
    // to the warning and is left out of memory, though it stays in the table.
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* st = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        const unsigned char* kindText = sqlite3_column_text(st, 1);
        std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
        int type = sqlite3_column_type(st, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // Keeps the cast lossless: a stored 3000000000 is ignored with a warning instead of
            // wrapping to a negative int.
            if (v >= INT32_MIN && v <= INT32_MAX) {
                outValues[key] = static_cast<int>(v);
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            outValues[key] = static_cast<float>(sqlite3_column_double(st, 2));
            continue;
        } else if (kind == "float" && type == SQLITE_TEXT &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))) == "NaN") {
            outValues[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (kind == "string") {
            const unsigned char* text = sqlite3_column_text(st, 2);
            // The text is fetched before its length, so the byte count is that of the UTF-8 form,
            // and embedded zero bytes are kept.
            outValues[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                         static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            continue;
        }
        Log::Warning(kChannel,
                     "ignoring stored key '" + key + "': value does not match its kind '" + kind + "'");
    }
    // Any ending other than SQLITE_DONE is an error partway through, so a partial set of rows is
    // not taken for the whole store.
    if (rc != SQLITE_DONE) {
        error = DbError(db);
        return fail(false);
    }
    // The store has proved sound, so the last close may checkpoint and delete the journal again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    outDb = db;
    return OpenOutcome::Opened;
}

// The order matters: the flags from SideFilesPresent are matched to these suffixes by index in
// MoveAside.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm"};

// Which of the store's journal files lie beside it before SQLite touches it.
std::vector<bool> SideFilesPresent(const std::filesystem::path& file) {
    std::vector<bool> present;
    std::error_code ec;
    for (const char* suffix : kSideSuffixes)
        present.push_back(std::filesystem::exists(file.string() + suffix, ec));
    return present;
}

// Moves the broken file and the journal files it came with to <file>.broken-<time>[-wal|-shm]. A
// journal file that SQLite made itself while reading the broken file is removed instead.
void MoveAside(const std::filesystem::path& file, const std::vector<bool>& sidePresent) {
    std::error_code ec;
    std::string base =
        file.string() + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    // Two moves in the same second would collide, so a counter is added: ".broken-100", then
    // ".broken-100-1", then ".broken-100-2".
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error(kChannel, "could not move the broken store " + file.string() + " aside: " + ec.message());
        // If the file cannot be renamed it is deleted, because the second TryOpen needs the name
        // free to create an empty store.
        std::filesystem::remove(file, ec);
    } else {
        Log::Error(kChannel, "the store " + file.string() + " is not a valid database; moved it to " +
                                 target + " and started with an empty store");
    }
    // No journal may stay behind, or SQLite would find it beside the new store. With flags {true,
    // false} the -wal moves along with the broken file and the -shm is deleted; a move that fails
    // also ends in deletion.
    for (size_t i = 0; i < std::size(kSideSuffixes); ++i) {
        std::filesystem::path side = file.string() + kSideSuffixes[i];
        if (!std::filesystem::exists(side, ec)) continue;
        if (sidePresent[i]) std::filesystem::rename(side, target + kSideSuffixes[i], ec);
        if (!sidePresent[i] || ec) std::filesystem::remove(side, ec);
    }
}

bool BindValue(Statement& st, int index, const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return sqlite3_bind_int64(st.get(), index, *i) == SQLITE_OK;
    if (auto* f = std::get_if<float>(&value)) {
        // SQLite turns a NaN into NULL, which the table refuses; NaN is kept as the text "NaN".
        if (std::isnan(*f)) return sqlite3_bind_text(st.get(), index, "NaN", -1, SQLITE_STATIC) == SQLITE_OK;
        // Widening a float to double is exact, so the cast back on loading gives the same float.
        return sqlite3_bind_double(st.get(), index, static_cast<double>(*f)) == SQLITE_OK;
    }
    return st.BindText(index, std::get<std::string>(value));
}

// The cases follow the order of the types in Value, and the names must match both the table's
// CHECK and the loader's comparisons.
const char* KindName(const Value& value) {
    switch (value.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// Writes the pending changes in one transaction; false (with the pending changes kept) on failure.
bool WritePending(PrefsState& s, std::string& error) {
    sqlite3* db = s.db;
    // IMMEDIATE takes the write lock up front, so a store locked by another connection fails here,
    // before anything has changed.
    if (!Exec(db, "BEGIN IMMEDIATE;", error)) return false;
    // Discards the rollback's own error so that the caller sees the one that caused it.
    auto rollback = [&] {
        std::string ignored;
        Exec(db, "ROLLBACK;", ignored);
        return false;
    };
    if (s.pendingDeleteAll && !Exec(db, "DELETE FROM prefs;", error)) return rollback();
    {
        // The update also replaces kind, so a key can change type, for example from int to string.
        Statement upsert(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value;");
        Statement remove(db, "DELETE FROM prefs WHERE key = ?1;");
        if (!upsert.ok() || !remove.ok()) {
            error = DbError(db);
            return rollback();
        }
        for (auto& [key, value] : s.pending) {
            Statement& st = value ? upsert : remove;
            // Both statements are reused for many keys: SQLite refuses new bindings until a
            // stepped statement is reset, and clearing drops the previous key's values.
            sqlite3_reset(st.get());
            sqlite3_clear_bindings(st.get());
            bool bound = st.BindText(1, key);
            if (value) {
                bound =
                    bound && sqlite3_bind_text(st.get(), 2, KindName(*value), -1, SQLITE_STATIC) == SQLITE_OK;
                bound = bound && BindValue(st, 3, *value);
            }
            if (!bound || sqlite3_step(st.get()) != SQLITE_DONE) {
                error = DbError(db);
                return rollback();
            }
        }
    }
    // Runs when every change is written but not yet committed, so a test can interrupt a save at
    // its last moment.
    if (s.beforeCommitHook) s.beforeCommitHook();
    if (!Exec(db, "COMMIT;", error)) return rollback();
    return true;
}

// The caller must hold the mutex. A failed write keeps the queue, so the next save tries the same
// changes again.
void SaveLocked(PrefsState& s) {
    if (s.pending.empty() && !s.pendingDeleteAll) return;
    // With no store there is nowhere to write, so the queue is dropped, while the values stay
    // readable in memory.
    if (!s.db) {
        s.pending.clear();
        s.pendingDeleteAll = false;
        return;
    }
    std::string error;
    if (!WritePending(s, error)) {
        Log::Error(kChannel, "saving the store " + s.file.string() + " failed: " + error);
        return;
    }
    s.pending.clear();
    s.pendingDeleteAll = false;
}

// Gives a value only if the key was stored as exactly this type; there is no conversion. After
// SetInt("x", 3), GetFloat("x", 1.5f) returns 1.5.
template <class T> std::optional<T> Read(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

void Write(const std::string& key, Value value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // Copies here because the next line moves the value away. A later write to the same key
    // replaces its queue entry, so only the last one is saved.
    s.values[key] = value;
    s.pending[key] = std::move(value);
}

}  // namespace

void PlayerPrefs::Open(const std::string& dataDir) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // Has to come first: the pending changes belong to the store that is still open, and the next
    // two lines discard both.
    SaveLocked(s);
    CloseDb(s);
    ClearMemory(s);
    std::filesystem::path dir(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error(kChannel, "cannot create the data folder " + dir.string() + ": " + ec.message() +
                                 "; preferences will not be kept");
        return;
    }
    std::filesystem::path file = dir / kFileName;
    std::string error;
    sqlite3* db = nullptr;
    // Must be noted before TryOpen, since SQLite may create these files itself while reading.
    std::vector<bool> sidePresent = SideFilesPresent(file);
    OpenOutcome outcome = TryOpen(file, db, s.values, error);
    if (outcome == OpenOutcome::NotADatabase) {
        Log::Error(kChannel, "cannot read the store " + file.string() + ": " + error);
        MoveAside(file, sidePresent);
        // Only one retry: the path is normally free by now, so this creates an empty store. A
        // second failure of either sort ends in memory-only use.
        outcome = TryOpen(file, db, s.values, error);
    }
    if (outcome != OpenOutcome::Opened) {
        // Drops any rows loaded before the failure.
        s.values.clear();
        Log::Error(kChannel, "cannot open the store " + file.string() + ": " + error +
                                 "; preferences will not be kept");
        return;
    }
    s.db = db;
    s.file = file;
}

// Does the same as Close: with no database set, later writes live in memory until the next open or
// close.
void PlayerPrefs::OpenInMemory() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    SaveLocked(s);
    CloseDb(s);
    ClearMemory(s);
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    SaveLocked(s);
    CloseDb(s);
    ClearMemory(s);
}

// True for a key of any type, so a typed getter can still return its default for a key that
// exists.
bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Read<int>(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Read<std::string>(key);
    return v ? std::move(*v) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Write(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Write(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // With a delete-all pending the table will be emptied anyway, so an absent key needs no entry.
    // A key set since then does: its queued write must be replaced by a delete. Without a
    // delete-all even an absent key is queued, which also removes rows the loader ignored.
    if (s.values.erase(key) == 0 && s.pendingDeleteAll) return;
    s.pending[key] = std::nullopt;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    // Earlier queued changes are dropped because the delete-all overrides them; later ones are
    // applied on top of it.
    s.pending.clear();
    s.pendingDeleteAll = true;
}

void PlayerPrefs::Save() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    SaveLocked(s);
}

// Stays true after a failed save, since the queue is kept for another try.
bool PlayerPrefs::HasPendingChanges() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return !s.pending.empty() || s.pendingDeleteAll;
}

// Empty while no store is open, including after a failed Open.
std::string PlayerPrefs::FilePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return s.file.string();
}

// Closes without saving, so changes queued by one test do not reach the file.
void PlayerPrefs::ResetForTests() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    CloseDb(s);
    ClearMemory(s);
    s.beforeCommitHook = nullptr;
}

void PlayerPrefs::SetBeforeCommitHookForTests(std::function<void()> hook) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.beforeCommitHook = std::move(hook);
}

}  // namespace Engine
