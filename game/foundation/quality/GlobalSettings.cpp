#include "game/foundation/quality/GlobalSettings.h"

// The quality switches are remote settings: only the tuning record is read, no publisher behaviour.
#include "game/publisher/HalvaneManager.h"

bool GlobalSettings::CanUseDynamicSettings() {
    return HalvaneSpace::HalvaneManager::remoteConfig.dynamic_quality == 1;
}

int32_t GlobalSettings::QualityMinFps() {
    return HalvaneSpace::HalvaneManager::remoteConfig.auto_quality_from_fps_avg;
}

int32_t GlobalSettings::QualityTimer() {
    return HalvaneSpace::HalvaneManager::remoteConfig.auto_quality_max_timer;
}
