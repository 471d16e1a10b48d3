#include "game/publisher/AnalyticEvents.h"

#include "engine/core/Log.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneManager.h"

namespace {

// A scene booted without the publisher services (a test arena, a test of game code) has nobody to
// report to: the services' stores and native calls are left alone.
bool ServicesStarted() { return HalvaneSpace::HalvaneManager::initStarted; }

}  // namespace

void AnalyticEvents::LevelStart(int level) {
    Engine::Log::Debug("Analytics", "level_start " + std::to_string(level));
    if (ServicesStarted()) Halvane::LevelStart(level, "");
}

void AnalyticEvents::LevelComplete(int level) {
    Engine::Log::Debug("Analytics", "level_complete " + std::to_string(level));
    if (ServicesStarted()) Halvane::LevelComplete(level, "");
}

void AnalyticEvents::LevelFail(int level) {
    Engine::Log::Debug("Analytics", "level_fail " + std::to_string(level));
    if (ServicesStarted()) Halvane::LevelFail(level, "");
}
