/*
 * Counts an aura's time and applies its ability's effects to the target, at the first update and
 * again whenever the tick counter passes the tick time. The ability is held weakly, so the applier
 * does not keep it alive and completes once it is gone.
 */
#include "game/combat/TickEffectApplier.h"

#include <cmath>

#include "game/combat/Ability.h"
#include "game/foundation/data/AbilityData.h"

TickEffectApplier::TickEffectApplier(Ability* ability, ITargetable* target) : EffectApplier(target) {
    if (!ability) return;
    _ability = ability->weak_from_this();
    if (const AbilityData* data = ability->Data()) {
        _duration = data->duration;
        _tickTimewr = data->tickTime;
    }
}

void TickEffectApplier::Init() {
    if (_initialized) return;
    _initialized = true;
    Apply();
}

std::span<ITargetable* const> TickEffectApplier::GetTargets() {
    if (_cache.empty()) _cache.push_back(_initalTarget.Get());
    // Read anew on each call, so a destroyed target gives an empty span, not an old pointer.
    _cache[0] = _initalTarget.Get();
    if (!_cache[0]) return {};
    return _cache;
}

void TickEffectApplier::Apply() {
    std::shared_ptr<Ability> ability = _ability.lock();
    if (!ability) return;
    ability->ApplyEffects(GetTargets());
}

void TickEffectApplier::UpdateTick(float deltaTime) {
    // Without a positive tick time the aura never ticks: a modulo by 0 would turn the counter NaN.
    if (_tickTimewr <= 0.0f) return;
    _tickProgress += deltaTime;
    // A counter exactly at the tick time still waits. With a tick time of 1 and a counter of 1.25,
    // one application follows and 0.25 remains.
    if (_tickProgress > _tickTimewr) {
        _tickProgress = std::fmod(_tickProgress, _tickTimewr);
        Apply();
    }
}

void TickEffectApplier::GameUpdate(float deltaTime) {
    if (_completed) return;
    // An aura whose ability is gone has nothing left to apply.
    if (_ability.expired()) {
        _completed = true;
        return;
    }
    Init();
    if (_duration != 0.0f) {
        // Completion comes an update after the time is used up: with a duration of 1 and steps of
        // 0.5, two updates count and the third completes.
        if (_durationProgress < _duration) {
            _durationProgress += deltaTime;
            UpdateTick(deltaTime);
        } else {
            _completed = true;
        }
        return;
    }
    UpdateTick(deltaTime);
    ITargetable* target = _initalTarget.Get();
    if (!target || !target->IsAvailable()) _completed = true;
}
