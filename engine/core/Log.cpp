#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace Engine {

namespace {
struct LogState {
    LogLevel level = LogLevel::Info;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrSink>()};
    std::map<int, LogHook> hooks;
    int nextHookId = 1;
    bool inHook = false;
};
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
    if (type != LogType::Exception && level < s.level) return;
    LogEntry entry{level, type, std::string(channel), std::string(message), std::string(stackTrace)};
    auto sinks = s.sinks;
    for (auto& sink : sinks) sink->Write(entry);
    // A hook that logs must not recurse into itself.
    if (s.inHook) return;
    s.inHook = true;
    auto hooks = s.hooks;
    for (auto& [id, hook] : hooks) {
        try {
            hook(entry.message, entry.stackTrace, type);
        } catch (...) {
        }
    }
    s.inHook = false;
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
LogLevel Log::GetLevel() { return State().level; }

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

void Log::AddSink(std::shared_ptr<LogSink> sink) { State().sinks.push_back(std::move(sink)); }
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
void Log::ClearSinks() { State().sinks.clear(); }

int Log::AddHook(LogHook hook) {
    LogState& s = State();
    int id = s.nextHookId++;
    s.hooks[id] = std::move(hook);
    return id;
}
void Log::RemoveHook(int id) { State().hooks.erase(id); }

void Log::ResetForTests() {
    LogState& s = State();
    s.level = LogLevel::Info;
    s.sinks = {std::make_shared<StderrSink>()};
    s.hooks.clear();
    s.inHook = false;
}

void StderrSink::Write(const LogEntry& e) {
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
