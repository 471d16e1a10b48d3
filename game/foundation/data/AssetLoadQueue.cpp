/*
 * Drains the queued loads from a hook in the world's update slot, held for the queue's lifetime.
 */
#include "game/foundation/data/AssetLoadQueue.h"

AssetLoadQueue::AssetLoadQueue(Engine::World& world) : _world(world) {
    _hook = _world.AddHook(Engine::FrameSlot::Update, [this] { RunPending(); });
}

AssetLoadQueue::~AssetLoadQueue() {
    _world.RemoveHook(_hook);
}

void AssetLoadQueue::RunPending() {
    while (!_pending.empty()) {
        // Moved out first, since a load may enqueue another and upset the loop over the vector;
        // the new one runs in the next round.
        auto batch = std::move(_pending);
        _pending.clear();
        for (auto& load : batch) Engine::World::Guard("asset load", load);
    }
}
