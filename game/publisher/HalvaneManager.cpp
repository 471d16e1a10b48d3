#include "game/publisher/HalvaneManager.h"

namespace HalvaneSpace {

bool HalvaneManager::initialized = false;
RemoteGameConfig HalvaneManager::remoteConfig;
bool HalvaneManager::noAds = false;
std::string HalvaneManager::appVersion;

void HalvaneManager::StartUp() {
    initialized = true;
}

void HalvaneManager::ResetForTests() {
    initialized = false;
    remoteConfig = RemoteGameConfig{};
    noAds = false;
    appVersion.clear();
}

} // namespace HalvaneSpace
