#pragma once

#include <functional>
#include <vector>

#include "engine/scene/World.h"

// The background side of asset loading: loads asked for during a frame run after that frame's
// updates (or the next frame's, when asked for later), on the main thread.
class AssetLoadQueue {
public:
    explicit AssetLoadQueue(Engine::World& world);
    ~AssetLoadQueue();
    AssetLoadQueue(const AssetLoadQueue&) = delete;
    AssetLoadQueue& operator=(const AssetLoadQueue&) = delete;

    static AssetLoadQueue& Current() { return Engine::World::Current().GetOrAddService<AssetLoadQueue>(); }

    void Enqueue(std::function<void()> load) { _pending.push_back(std::move(load)); }
    // Runs every queued load, including ones queued by the loads' own callbacks.
    void RunPending();
    bool HasPending() const { return !_pending.empty(); }

private:
    Engine::World& _world;
    int _hook = 0;
    std::vector<std::function<void()>> _pending;
};
