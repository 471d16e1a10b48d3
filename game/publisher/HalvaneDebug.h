#pragma once

#include "engine/core/Log.h"

#include <string>

namespace HalvaneSpace {

// The hook on the engine's log that turns unhandled errors into exception reports.
class HalvaneDebug {
public:
    // Filled in by its own issue.
    static void LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
        (void)condition, (void)stackTrace, (void)type;
    }
};

}  // namespace HalvaneSpace
