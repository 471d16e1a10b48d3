/*
 * Adds up backend outage time across probe steps and app runs. StartTracking repeats
 * OfflineTimeTracker every second; a failed probe extends the total kept in PlayerPrefs, and the
 * first good answer that finds a total sends it as "offline_time" and clears it. `_startTime`
 * marks the start of the stretch not yet added, with 0 meaning that none is open.
 */
#include "game/publisher/HalvaneOfflineManager.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/time/RepeatRealtime.h"
#include "engine/time/Time.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/publisher/HalvaneServerManager.h"

#include <cmath>

namespace HalvaneSpace {

float HalvaneOfflineManager::WaitForSecounds = 0.0f;
float HalvaneOfflineManager::_startTime = 0.0f;
bool HalvaneOfflineManager::_isServerOffline = false;
std::optional<Engine::CancellationSource> HalvaneOfflineManager::_offlineTokenSource;
std::function<Engine::Task<int32_t>()> HalvaneOfflineManager::probeForTests;

namespace {

const char* OfflineTimeKey = "halvane_offlineTime";
constexpr float LoopIntervalSeconds = 1.0f;

}  // namespace

void HalvaneOfflineManager::StartTracking() {
    WaitForSecounds = HalvaneManager::offlineWaitForSeconds;
    // A repeated call cancels the earlier loop before its source is replaced, so that two loops do
    // not count the same outage.
    if (_offlineTokenSource) _offlineTokenSource->Cancel();
    _offlineTokenSource.emplace();
    // The loop owns itself: it ends on cancellation or with the world.
    Engine::RepeatRealtime(_offlineTokenSource->Token(), LoopIntervalSeconds, [] { return OfflineTimeTracker(); });
}

void HalvaneOfflineManager::CancelOfflineTask() {
    if (!HalvaneRemoteConfig::gameInternalSettings.offline_time_enabled) return;
    if (!_offlineTokenSource) return;
    _offlineTokenSource->Cancel();
    // IsTracking tests whether a source exists, not whether it was cancelled, so the source has to
    // be dropped too.
    _offlineTokenSource.reset();
}

bool HalvaneOfflineManager::IsTracking() { return _offlineTokenSource.has_value(); }

Engine::Task<void> HalvaneOfflineManager::OfflineTimeTracker() {
    const int32_t serverTime = co_await GetServerTime();
    const float now = Engine::Time::realtimeSinceStartup();
    _isServerOffline = IsServerOffline(serverTime);
    if (_isServerOffline) {
        // The first failed probe just opens a stretch. With a wait of 30, failures at 100, 130 and
        // 160 seconds set the start to 100, then add 30 and move it to 130, then add 30 and move
        // it to 160, leaving 60 stored. Moving the start keeps a second from being added twice.
        if (_startTime == 0.0f) {
            _startTime = now;
        } else if (now - _startTime >= WaitForSecounds) {
            Engine::PlayerPrefs::SetFloat(OfflineTimeKey, Engine::PlayerPrefs::GetFloat(OfflineTimeKey) + now - _startTime);
            Engine::PlayerPrefs::Save();
            _startTime = now;
        }
        co_return;
    }
    const float stored = Engine::PlayerPrefs::GetFloat(OfflineTimeKey);
    if (stored == 0.0f) co_return;
    // Sent before the total is cleared: if sending throws, the stored time is still there for a
    // later step.
    SendEvent(AdjustTimeForAnalytics(stored));
    Engine::PlayerPrefs::SetFloat(OfflineTimeKey, 0.0f);
    Engine::PlayerPrefs::Save();
    _startTime = 0.0f;
}

Engine::Task<int32_t> HalvaneOfflineManager::GetServerTime() {
    if (probeForTests) return probeForTests();
    return HalvaneServerManager::GetServerTime();
}

bool HalvaneOfflineManager::IsServerOffline(int32_t serverTime) { return serverTime == -1; }

// For example, 12.5 gives "12" and 13.5 gives "14".
std::string HalvaneOfflineManager::AdjustTimeForAnalytics(float seconds) {
    // The default rounding mode rounds halves to the even neighbour.
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(seconds))));
}

void HalvaneOfflineManager::SendEvent(const std::string& context) {
    // Level and stage are passed as 0 explicitly; the shorter form would fill in the stored ones.
    HalvaneManager::SendEvent("offline_time", 0, 0, context);
}

void HalvaneOfflineManager::ResetForTests() {
    // Cancels directly because CancelOfflineTask does nothing while `offline_time_enabled` is off.
    if (_offlineTokenSource) _offlineTokenSource->Cancel();
    _offlineTokenSource.reset();
    WaitForSecounds = 0.0f;
    _startTime = 0.0f;
    _isServerOffline = false;
    probeForTests = nullptr;
}

}  // namespace HalvaneSpace
