#pragma once

#include "engine/time/Cancellation.h"
#include "engine/time/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace HalvaneSpace {

// Measures how long the backend could not be reached and reports it once it answers again.
class HalvaneOfflineManager {
public:
    static float WaitForSecounds;
    static float _startTime;
    static bool _isServerOffline;

    // Starts the once-a-second probe loop (needs a current world).
    static void StartTracking();
    // Ends the loop; a tracker that never started leaves nothing to cancel.
    static void CancelOfflineTask();
    // One probe step; resumes when the probe's answer (or its timeout) has come.
    static Engine::Task<void> OfflineTimeTracker();
    static Engine::Task<int32_t> GetServerTime();
    static bool IsServerOffline(int32_t serverTime);
    // Whole seconds, halves to even, as decimal text.
    static std::string AdjustTimeForAnalytics(float seconds);
    static void SendEvent(const std::string& context);

    static bool IsTracking();
    // Replaces the backend probe in tests; empty means the server manager.
    static std::function<Engine::Task<int32_t>()> probeForTests;
    static void ResetForTests();

private:
    static std::optional<Engine::CancellationSource> _offlineTokenSource;
};

}  // namespace HalvaneSpace
