#include "game/publisher/AnalyticEvents.h"

#include "engine/core/Log.h"
#include "game/publisher/Halvane.h"

void AnalyticEvents::LevelStart(int level) {
    Engine::Log::Debug("Analytics", "level_start " + std::to_string(level));
    Halvane::LevelStart(level, "");
}

void AnalyticEvents::LevelComplete(int level) {
    Engine::Log::Debug("Analytics", "level_complete " + std::to_string(level));
    Halvane::LevelComplete(level, "");
}

void AnalyticEvents::LevelFail(int level) {
    Engine::Log::Debug("Analytics", "level_fail " + std::to_string(level));
    Halvane::LevelFail(level, "");
}
