#pragma once

#include "engine/core/Log.h"

#include <cstddef>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The hook on the engine's log that turns unhandled errors into exception reports.
class HalvaneDebug {
public:
    struct HalvaneExceptionRecord {
        std::string scene;
        std::string exception;
        std::string stackTrace;
        bool operator==(const HalvaneExceptionRecord&) const = default;
        // {"scene", "exception", "stackTrace"}, in that order.
        std::string ToJson() const;
    };

    static constexpr const char* EventName = "exception";
    static constexpr size_t MaxReportLength = 9000;
    static constexpr float BatchSeconds = 5.0f;

    static float _lastEventTimestamp;
    static std::vector<HalvaneExceptionRecord> _exceptionList;

    // Any thread may log: entries from other threads wait for the next frame's ProcessQueued.
    static void LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    // Handles what other threads logged (main thread, once a frame).
    static void ProcessQueued();
    // Cuts the three texts so that together they fit the report length.
    static HalvaneExceptionRecord MakeRecord(std::string scene, std::string condition, std::string stackTrace);

    static void ResetForTests();

private:
    static void Handle(const std::string& condition, const std::string& stackTrace);
};

}  // namespace HalvaneSpace
