/*
 * Decides, stores and applies the quality index and the target frame rate. The quality index is
 * taken from the stored choice or else from the device, cached, and applied to the engine by
 * SetupQualitySettings. A new choice goes through SaveQualityOverrideIndex, which writes it,
 * updates the cache and raises the event. The frame rate also has a stored index and a cache, but
 * raises no event.
 */
#include "game/foundation/quality/GameQuality.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/time/Time.h"
#include "game/foundation/quality/GlobalSettings.h"
#include "game/foundation/save/PersistentData.h"

#include <algorithm>

Engine::Event<int> GameQuality::OnQualityIndexChanged;
int GameQuality::CachedQualityIndex = -1;
int GameQuality::CachedFramerateIndex = -1;

int GameQuality::GetUserQualitySettingsIndex() {
    // -1 means undecided; once found, the index is kept until a choice is saved or the cache is
    // reset.
    if (CachedQualityIndex == -1) {
        CachedQualityIndex =
            HasQualityOverride() ? GetQualityOverrideIndex() : GetQualitySettingsIndexForDevice();
    }
    return CachedQualityIndex;
}

int GameQuality::GetQualitySettingsIndexForDevice() {
    int q = 1;
    // With dynamic settings on, the device is not examined and high quality is the starting point,
    // which FPSTracker can lower later.
    if (!GlobalSettings::CanUseDynamicSettings()) {
        const std::string& gpu = Engine::SystemInfo::graphicsDeviceName();
        const bool badGpu = std::find(BAD_GPUS.begin(), BAD_GPUS.end(), gpu) != BAD_GPUS.end();
        // Both limits must be met: 4096 of system memory with 512 of graphics memory still gives
        // 0.
        const bool enoughMemory =
            Engine::SystemInfo::systemMemorySize() >= 2048 && Engine::SystemInfo::graphicsMemorySize() >= 768;
        q = enoughMemory && !badGpu ? 1 : 0;
    }
    // Keeps the index within the engine's levels; with a single level the result is 0.
    return std::min(q, Engine::QualitySettings::count() - 1);
}

bool GameQuality::HasQualityOverride() {
    return PersistentData::HasKey(QUALITY_KEY);
}

int GameQuality::GetQualityOverrideIndex() {
    return Engine::PlayerPrefs::GetInt(QUALITY_KEY, -1);
}

void GameQuality::SetSuggestedQuality(int index) {
    SaveQualityOverrideIndex(index);
    SetupQualitySettings();
}

void GameQuality::SaveQualityOverrideIndex(int index) {
    PersistentData::SetInt(QUALITY_KEY, index);
    // Set before the event, so a listener that asks for the index gets the new one. The engine's
    // own level changes only afterwards, in SetupQualitySettings.
    CachedQualityIndex = index;
    OnQualityIndexChanged.Invoke(index);
}

void GameQuality::SetupQualitySettings() {
    const int index = GetUserQualitySettingsIndex();
    if (index != Engine::QualitySettings::GetQualityLevel()) Engine::QualitySettings::SetQualityLevel(index);
}

bool GameQuality::IsHighQuality() {
    // Reads the level active in the engine, not the cached choice, so a saved choice shows here
    // only once it is applied.
    return Engine::QualitySettings::GetQualityLevel() > 0;
}

int GameQuality::GetUserFramerateIndex() {
    if (CachedFramerateIndex == -1) CachedFramerateIndex = Engine::PlayerPrefs::GetInt(FRAMERATE_KEY, 1);
    return CachedFramerateIndex;
}

int GameQuality::GetFramerateFromIndex(int index) {
    if (index == 0) return 30;
    if (index == 2) return 150;
    // Index 1 and any value outside 0 to 2 fall back to 60.
    return 60;
}

// Headless frames have no vertical sync to turn off; the target rate is all there is.
void GameQuality::SetupFramerate() {
    Engine::Time::SetTargetFrameRate(GetFramerateFromIndex(GetUserFramerateIndex()));
}

void GameQuality::UpdateFramerateIndex(int deltaIndex) {
    // Steps stop at the ends: 2 plus 1 stays 2. The new rate takes effect with the next
    // SetupFramerate.
    const int index = std::clamp(GetUserFramerateIndex() + deltaIndex, 0, 2);
    PersistentData::SetInt(FRAMERATE_KEY, index);
    CachedFramerateIndex = index;
}

void GameQuality::ResetForTests() {
    OnQualityIndexChanged.Clear();
    CachedQualityIndex = -1;
    CachedFramerateIndex = -1;
}
