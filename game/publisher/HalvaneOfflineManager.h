#pragma once

namespace HalvaneSpace {

// Measures how long the backend could not be reached and reports it.
class HalvaneOfflineManager {
public:
    // Filled in by its own issue.
    static void StartTracking() {}
    // Filled in by its own issue.
    static void CancelOfflineTask() {}
};

}  // namespace HalvaneSpace
