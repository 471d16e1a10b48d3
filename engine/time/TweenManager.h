#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/TweenCore.h"

namespace Engine {

class World;
class Object;

// Per-world tween state (World::GetOrAddService<TweenManager>()); its Tweens-slot hook advances every
// live root tween in creation order: scaled ones by Time::deltaTime() (not at all when it is 0),
// unscaled ones by Time::unscaledDeltaTime(). A tween made before the slot advances in that frame
// by the whole frame delta; one made during the slot (in a callback) from the next frame. A tween
// whose target Object is destroyed is killed without another write. Complete tweens with auto-kill
// are killed right after their on-complete.
class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<TweenCore> tween);
    void Update();

    // Kill the matching root tweens (complete=true: each jumps to its end first); return how many.
    int KillTarget(const void* target, bool complete = false);
    int KillId(int id, bool complete = false);
    int KillId(const std::string& id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;
    // Live root tweens.
    int activeCount() const;

private:
    int KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete);
    void Compact();

    World& _world;
    int _hook = 0;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    bool _updating = false;
};

} // namespace Engine
