#include "game/publisher/Halvane.h"

#include "game/publisher/HalvaneManager.h"

using HalvaneSpace::HalvaneManager;

const HalvaneSpace::HalvaneInfo& Halvane::info() {
    static const HalvaneSpace::HalvaneInfo view;
    return view;
}

bool Halvane::initialized() { return HalvaneManager::initialized; }
const std::string& Halvane::appVersion() { return HalvaneManager::appVersion; }
const HalvaneSpace::RemoteGameConfig& Halvane::remoteConfig() { return HalvaneManager::remoteConfig; }
bool Halvane::noAds() { return HalvaneManager::noAds; }

void Halvane::Init() { HalvaneManager::Init(); }
