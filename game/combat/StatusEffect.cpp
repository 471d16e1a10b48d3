/*
 * Runs one lasting effect: construction starts the countdown and tells the receiver, GameUpdate
 * moves the timers and reports ticks, and Deactivate ends the activation with a callback.
 * Refreshing or upgrading an ended status starts it again through the same gain callback. Without
 * a receiver the timers still run, but there are no callbacks and no visual. The visual is
 * borrowed from a pool and handed back on deactivation.
 */
#include "game/combat/StatusEffect.h"

#include "engine/core/Format.h"
#include "game/combat/IStatusEffectReceiver.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"

#include <cctype>
#include <cmath>

namespace {

const char* StatName(EffectType type) {
    switch (type) {
    case EffectType::DealDamage:
        return "DealDamage";
    case EffectType::MaxHealth:
        return "MaxHealth";
    case EffectType::Heal:
        return "Heal";
    case EffectType::Damage:
        return "Damage";
    case EffectType::Armor:
        return "Armor";
    case EffectType::Speed:
        return "Speed";
    case EffectType::LifeStealDmg:
        return "LifeStealDmg";
    case EffectType::LifeStealMaxHp:
        return "LifeStealMaxHp";
    case EffectType::HealOnKill:
        return "HealOnKill";
    case EffectType::SummonSickness:
        return "SummonSickness";
    case EffectType::ConvertOnKill:
        return "ConvertOnKill";
    case EffectType::Stun:
        return "Stun";
    }
    return "";
}

std::string JoinedStats(const Effect& effect) {
    std::string joined;
    for (size_t i = 0; i < effect.targetStats.size(); ++i) {
        if (i > 0) joined += ",";
        joined += StatName(effect.targetStats[i]);
    }
    return joined;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

StatusEffect::StatusEffect(IStatusEffectReceiver* receiver, const Effect& effect,
                           StatusEffectRequirement requirement)
    : _requirement(requirement), _receiver(receiver), _data(effect) {
    // The mask is built before the receiver hears of the gain, so a listener that calls Lists
    // already gets the right answer.
    TakeStats();
    // A duration of 0 or less means no time limit: the countdown stays at 0 and CheckRequirements
    // does not end the status.
    if (_data.duration > 0.0f) _durationProgress = _data.duration;
    if (_receiver) _receiver->OnStatusEffectGained(*this);
    ShowVisual();
}

StatusEffect::~StatusEffect() = default;

void StatusEffect::TakeStats() {
    _statMask = 0;
    for (EffectType stat : _data.targetStats) {
        const auto bit = static_cast<uint32_t>(stat);
        // Shifting a 32-bit value by 32 or more is undefined, so such a stat gets no bit and Lists
        // answers false for it. Stats with the values 1 and 3 give the mask 2 + 8 = 10.
        if (bit < 32) _statMask |= 1u << bit;
    }
}

void StatusEffect::RefreshDuration() {
    const bool wasActive = _active;
    _active = true;
    _durationProgress = _data.duration;
    // Only a revival counts as a gain. Refreshing a running status resets its time silently, and
    // the tick counter carries on in both cases.
    if (!wasActive && _receiver) _receiver->OnStatusEffectGained(*this);
    ShowVisual();
}

void StatusEffect::Upgrade(const Effect& newEffect) {
    _data = newEffect;
    // The mask is derived from the stat list, so it has to be rebuilt whenever the held effect is
    // replaced, and before the refresh may report a gain.
    TakeStats();
    RefreshDuration();
}

void StatusEffect::GameUpdate(float deltaTime) {
    if (!_active) return;
    MoveVisual();
    if (_data.duration > 0.0f) _durationProgress -= deltaTime;
    if (_data.tickTime > 0.0f) {
        _tickProgress += deltaTime;
        // At most one tick is reported per update, however long the frame was. With a tick time of
        // 0.5 and a counter of 1.2 the receiver hears one tick and 0.2 is carried over.
        if (_tickProgress >= _data.tickTime) {
            if (_receiver) _receiver->OnStatusEffectTick(*this);
            _tickProgress = std::fmod(_tickProgress, _data.tickTime);
        }
    }
    // Checked after the tick, so a tick that falls due in the same update as the end is still
    // reported.
    CheckRequirements();
}

void StatusEffect::CheckRequirements() {
    if (_data.duration > 0.0f && _durationProgress <= 0.0f) Deactivate();
}

void StatusEffect::Deactivate() {
    if (!_active) return;
    // Cleared before the callback, so a receiver that calls Deactivate again from inside it
    // returns at once.
    _active = false;
    if (_receiver) _receiver->OnStatusEffectDeactivate(*this);
    ReturnVisual();
}

float StatusEffect::Progress() const {
    // Runs from 1 down towards 0: with 2 left of 8 it gives 0.25. An unlimited status of duration
    // 0 reads 0 instead of dividing by it.
    return _data.duration == 0.0f ? 0.0f : _durationProgress / _data.duration;
}

float StatusEffect::TickProgress() const {
    return _data.tickTime > 0.0f ? _tickProgress / _data.tickTime : 0.0f;
}

const std::string& StatusEffect::ToString() {
    if (toStringValue.empty()) {
        if (stats.empty()) stats = JoinedStats(_data);
        std::string text = stats;
        if (_data.operationType == StatOperation::Multiplicative) {
            text += " *" + Engine::FloatToString(_data.value);
        } else {
            // A negative number brings its own minus sign, so only a positive one gets a plus.
            text += (_data.value > 0.0f ? " +" : " ") + Engine::FloatToString(_data.value);
        }
        toStringValue = Upper(text);
    }
    return toStringValue;
}

const std::string& StatusEffect::SimplifiedString() {
    if (simplified.empty()) {
        if (stats.empty()) stats = JoinedStats(_data);
        if (!stats.empty()) simplified = Upper(stats.substr(0, 1));
    }
    return simplified;
}

void StatusEffect::ShowVisual() {
    if (!_receiver || _vfx) return;
    if (!The::Resources || !The::Resources->database || !The::Resources->database->statusStatusEffects)
        return;
    Engine::TemplateRef prefab = The::Resources->database->statusStatusEffects->GetEffectVfx(_data.uid);
    if (!prefab) return;
    _vfx = PoolManager::Spawn<PoolableVFX>(prefab);
    // The template is kept only together with a visual, because the pool needs both when the
    // visual is returned.
    if (_vfx) _vfxPrefab = std::move(prefab);
    MoveVisual();
}

void StatusEffect::MoveVisual() {
    if (!_vfx || !_receiver) return;
    _vfx->transform().SetPosition(_receiver->GetPosition(_vfx->applicationBone));
}

void StatusEffect::ReturnVisual() {
    if (!_vfx) return;
    PoolManager::Return<PoolableVFX>(_vfxPrefab, _vfx.Get());
    _vfx = nullptr;
    _vfxPrefab = nullptr;
}
