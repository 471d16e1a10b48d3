/*
 * Holds a world's tweens and advances the root ones from a hook in the Tweens slot. Update kills
 * tweens whose target is gone, advances the others by scaled or unscaled time and kills those that
 * completed with auto-kill on. The kill methods share KillWhere, which leaves dead entries in the
 * list; Compact removes them at the end of Update, together with nested tweens.
 */
#include "engine/time/TweenManager.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

TweenManager::TweenManager(World& world) : _world(world) {
    _hook = _world.AddHook(FrameSlot::Tweens, [this] { Update(); });
}

TweenManager::~TweenManager() {
    _world.RemoveHook(_hook);
    // Moved out first, so whatever the releases below set off finds this manager's list empty.
    auto tweens = std::move(_tweens);
    for (auto& t : tweens) {
        t->MarkDead();
        t->manager = nullptr;
        if (!t->parent) t->ReleaseCallbacks();
    }
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    tween->manager = this;
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    _updating = true;
    // Tweens made by callbacks during this loop wait for the next frame.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Reached by index because a callback may add a tween and reallocate the vector; the raw
        // pointer stays good since entries leave only in Compact.
        TweenCore* t = _tweens[i].get();
        if (!t->active || t->parent) continue;
        if (!t->TargetAlive()) {
            // Killed without completing, so no end value is written for the dead target; on-kill
            // still fires.
            t->Kill(false);
            continue;
        }
        if (t->paused || t->complete) continue;
        const float dt = t->unscaled ? unscaled : scaled;
        // At time scale 0 a scaled tween is skipped whole, so on-update does not fire either.
        if (dt <= 0.0f) continue;
        t->Advance(dt);
        if (t->active && t->complete && t->autoKill) t->Kill(false);
    }
    _updating = false;
    Compact();
}

int TweenManager::KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        // The copy keeps the tween alive through its own callbacks. Unlike in Update, the size is
        // read anew each pass, so tweens added by those callbacks are matched too.
        std::shared_ptr<TweenCore> t = _tweens[i];
        if (!t->active || t->parent || !match(*t)) continue;
        t->Kill(complete);
        ++killed;
    }
    // Dead ones leave the list at the end of the next update, never while a callback may be running.
    return killed;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Null is the default target, so without this check every tween that has none would match.
    if (!target) return 0;
    return KillWhere([target](const TweenCore& t) { return t.target == target; }, complete);
}

int TweenManager::KillId(int id, bool complete) {
    return KillWhere([id](const TweenCore& t) { return t.hasIntId && t.intId == id; }, complete);
}

int TweenManager::KillId(const std::string& id, bool complete) {
    if (id.empty()) return 0;
    return KillWhere([&id](const TweenCore& t) { return t.stringId == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [target](auto& t) { return t->active && !t->parent && t->target == target; });
}

int TweenManager::activeCount() const {
    return static_cast<int>(
        std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->active && !t->parent; }));
}

void TweenManager::Compact() {
    // Keeps the dead root tweens alive past the erase, until their callbacks are released.
    std::vector<std::shared_ptr<TweenCore>> dead;
    for (auto& t : _tweens) {
        if (!t->active && !t->parent) dead.push_back(t);
    }
    // Nested ones leave too: their sequence drives them now.
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->parent || !t->active; });
    // Released after the list is settled: dropping callbacks may drop the last handle of other tweens.
    for (auto& t : dead) t->ReleaseCallbacks();
}

} // namespace Engine
