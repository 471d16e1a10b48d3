#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Engine {

// How the SDK stand-ins call back into the game: on the main thread, from the first thing a frame
// does (its Input slot), in the first frame whose real time has reached the callback's due time and
// never in the pass that posted it. Each callback runs in its own guard: an exception escaping one is
// logged as an exception entry (what the log hook sees) and the rest of the frame's callbacks still run.
class SdkCallbacks {
public:
    // Needs a current world; without one the callback is dropped with a warning.
    static void Post(const std::string& what, double dueRealtime, std::function<void()> callback);
    // Due now: delivered at the start of the next frame.
    static void PostNow(const std::string& what, std::function<void()> callback);
    // Callbacks waiting in the current world (0 without one).
    static size_t PendingCount();
};

}  // namespace Engine
