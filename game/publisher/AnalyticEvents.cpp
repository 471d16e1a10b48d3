#include "game/publisher/AnalyticEvents.h"

#include "engine/core/Log.h"

// Sending the events to the publisher services is filled in by its own issue; the trace stays.

void AnalyticEvents::LevelStart(int level) {
    Engine::Log::Debug("Analytics", "level_start " + std::to_string(level));
}

void AnalyticEvents::LevelComplete(int level) {
    Engine::Log::Debug("Analytics", "level_complete " + std::to_string(level));
}

void AnalyticEvents::LevelFail(int level) {
    Engine::Log::Debug("Analytics", "level_fail " + std::to_string(level));
}
