/*
 * Delivers log entries from any thread to a process-wide set of sinks, then to hooks. All entries
 * go through Log::Write, which filters by level, copies both lists under one mutex, writes to the
 * sinks under another, and calls the hooks with neither held. Because it works on copies, a sink
 * or hook removed meanwhile may still receive an entry already under way.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace Engine {

namespace {
// Workers log too: the lists are guarded, sinks see one entry at a time, and hooks run outside the
// lock on the logging thread (a hook may log; it must not wait for itself).
struct LogState {
    // Atomic so that the level check, made for every entry, takes no lock.
    std::atomic<LogLevel> level{LogLevel::Info};
    std::mutex mutex;
    // Separate from `mutex`, so a slow sink delays other writers but not changes to the lists.
    std::mutex sinkMutex;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
    // Ids grow and the map is ordered by them, so hooks run in the order they were added.
    std::map<int, LogHook> hooks;
    int nextHookId = 1;
};
// Per thread: a hook that logs must not recurse into itself, while another thread's entries still
// reach the hooks.
thread_local bool inHook = false;
// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, LogType type, std::string_view channel, std::string_view message,
                std::string_view stackTrace) {
    LogState& s = State();
    // Levels compare by number: with the level at Warning (3), an Info entry (2) is dropped.
    if (type != LogType::Exception && level < s.level.load(std::memory_order_relaxed)) return;
    LogEntry entry{level, type, std::string(channel), std::string(message), std::string(stackTrace)};
    std::vector<std::shared_ptr<LogSink>> sinks;
    std::map<int, LogHook> hooks;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
        // An entry logged from inside a hook still reaches the sinks but no hook at all, which
        // stops two hooks from setting each other off.
        if (!inHook) hooks = s.hooks;
    }
    {
        // Held during the sinks' Write and not recursive, so a sink must not log from there: it
        // would wait for itself.
        std::lock_guard lock(s.sinkMutex);
        for (auto& sink : sinks) sink->Write(entry);
    }
    if (inHook || hooks.empty()) return;
    inHook = true;
    for (auto& [id, hook] : hooks) {
        // A throwing hook must neither keep the later ones from running nor leave `inHook` set,
        // which would cut this thread off from hooks for good.
        try {
            hook(entry.message, entry.stackTrace, type);
        } catch (...) {
        }
    }
    inHook = false;
}

void Log::Trace(std::string_view c, std::string_view m) { Write(LogLevel::Trace, LogType::Log, c, m); }
void Log::Debug(std::string_view c, std::string_view m) { Write(LogLevel::Debug, LogType::Log, c, m); }
void Log::Info(std::string_view c, std::string_view m) { Write(LogLevel::Info, LogType::Log, c, m); }
void Log::Warning(std::string_view c, std::string_view m) { Write(LogLevel::Warning, LogType::Warning, c, m); }
void Log::Error(std::string_view c, std::string_view m) { Write(LogLevel::Error, LogType::Error, c, m); }
void Log::Exception(std::string_view c, std::string_view m, std::string_view st) {
    Write(LogLevel::Error, LogType::Exception, c, m, st);
}

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::GetLevel() { return State().level.load(); }

// Matches the exact lower-case names; for other text `out` is left untouched.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"trace", LogLevel::Trace},
                                                                  {"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error}};
    for (auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Compares by pointer and drops every occurrence, so a sink added twice is gone after one
    // call.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}
void Log::ClearSinks() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

int Log::AddHook(LogHook hook) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, even after ResetForTests, so a stale id cannot remove someone else's
    // hook.
    int id = s.nextHookId++;
    s.hooks[id] = std::move(hook);
    return id;
}
void Log::RemoveHook(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.hooks.erase(id);
}

void Log::ResetForTests() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.level = LogLevel::Info;
    s.sinks = {std::make_shared<StderrSink>()};
    s.hooks.clear();
    // The flag is per thread, so this clears it for the calling thread only.
    inHook = false;
}

void StderrSink::Write(const LogEntry& e) {
    // Exceptions are logged at Error level, so the type has to be looked at first to tell them
    // apart.
    const char* kind = e.type == LogType::Exception ? "exception" : LevelName(e.level);
    std::fprintf(stderr, "[%s] %s: %s\n", kind, e.channel.c_str(), e.message.c_str());
    if (!e.stackTrace.empty()) std::fprintf(stderr, "%s\n", e.stackTrace.c_str());
}

bool MemorySink::Contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}
size_t MemorySink::Count(LogType type) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.type == type; }));
}

}  // namespace Engine
