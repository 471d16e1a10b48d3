/*
 * Hands an animation event to the receivers on one object in turn, with each call wrapped in
 * World::Guard, and counts those that return true, warning when the count is zero.
 */
#include "engine/animation/AnimationEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <vector>

namespace Engine {

int AnimationEvent::Send(GameObject& target, const AnimationEvent& event) {
    // Weak references: a handler may destroy another receiver before its turn.
    std::vector<Ref<IAnimationEventReceiver>> receivers;
    for (IAnimationEventReceiver* r : target.GetComponents<IAnimationEventReceiver>())
        receivers.emplace_back(r);
    int handled = 0;
    for (auto& receiver : receivers) {
        if (!receiver) continue;
        // Starts false for each receiver, so a call that ends without returning a value is not
        // counted as handled.
        bool took = false;
        World::Guard("animation event", [&] { took = receiver->OnAnimationEvent(event); });
        if (took) ++handled;
    }
    if (handled == 0) {
        Log::Warning("animation", "animation event \"" + event.functionName + "\" on \"" + target.name +
                                      "\" has no receiver");
    }
    return handled;
}

} // namespace Engine
