/*
 * Keeps one process-wide copy of the build settings and starts the services through a guarded
 * call.
 */
#include "game/publisher/HalvaneConfig.h"

#include "engine/scene/World.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneManager.h"

namespace HalvaneSpace {

std::string HalvaneConfig::gameId;

namespace {
PublisherSettings g_settings;
}

// Everything is copied, so later changes to the caller's struct have no effect until Configure is
// called again.
void HalvaneConfig::Configure(const PublisherSettings& settings) {
    g_settings = settings;
    gameId = settings.gameId;
    HalvaneManager::appToken = settings.appToken;
}

const PublisherSettings& HalvaneConfig::settings() {
    return g_settings;
}

void HalvaneConfig::init() {
    Engine::World::Guard("HalvaneConfig.init", [] { Halvane::Init(); });
}

void HalvaneConfig::ResetForTests() {
    g_settings = {};
    gameId.clear();
}

}  // namespace HalvaneSpace
