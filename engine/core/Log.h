#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4 };

// The original platform's log types, as the log hook reports them.
enum class LogType { Log, Warning, Error, Exception };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    LogType type = LogType::Log;
    std::string channel;
    std::string message;
    std::string stackTrace;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The hook receives condition, stack text and type, as game code expects of the platform.
using LogHook = std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

// Any thread may log. Sinks get one entry at a time; hooks run on the thread that logged.
class Log {
public:
    static void Write(LogLevel level, LogType type, std::string_view channel, std::string_view message,
                      std::string_view stackTrace = {});

    static void Trace(std::string_view channel, std::string_view message);
    static void Debug(std::string_view channel, std::string_view message);
    static void Info(std::string_view channel, std::string_view message);
    static void Warning(std::string_view channel, std::string_view message);
    static void Error(std::string_view channel, std::string_view message);
    static void Exception(std::string_view channel, std::string_view message, std::string_view stackTrace = {});

    // Entries below this level are dropped before sinks and hooks see them (exceptions are never dropped).
    static void SetLevel(LogLevel level);
    static LogLevel GetLevel();
    static bool ParseLevel(std::string_view text, LogLevel& out);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

    // Returns an id for RemoveHook.
    static int AddHook(LogHook hook);
    static void RemoveHook(int id);

    // Default state: stderr sink, info level, no hooks.
    static void ResetForTests();
};

// Writes "[level] channel: message" lines to stderr.
class StderrSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry; the tests' capturing sink.
class MemorySink : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text) const;
    size_t Count(LogType type) const;
    std::vector<LogEntry> entries;
};

}  // namespace Engine
