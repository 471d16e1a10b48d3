#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/combat/CombatEnums.h"
#include "game/combat/Effect.h"

class IStatusEffectReceiver;
class PoolableVFX;

// An effect that lasts on a unit (or on a whole team, without receiver): it counts down, may tick,
// and ends once per activation. An ended status stays where it is until stacking revives it.
class StatusEffect {
public:
    StatusEffect(IStatusEffectReceiver* receiver, const Effect& effect, StatusEffectRequirement requirement);
    ~StatusEffect();
    StatusEffect(const StatusEffect&) = delete;
    StatusEffect& operator=(const StatusEffect&) = delete;

    // A copy of the effect it holds.
    Effect GetEffect() const { return _data; }
    // The held effect without a copy, for the per-frame stat queries.
    const Effect& Data() const { return _data; }
    bool Active() const { return _active; }
    // Whether the held effect lists the stat, without reading its list.
    bool Lists(EffectType type) const {
        const auto bit = static_cast<uint32_t>(type);
        return bit < 32 && (_statMask & (1u << bit)) != 0;
    }
    StatusEffectRequirement Requirement() const { return _requirement; }

    void RefreshDuration();
    void Upgrade(const Effect& newEffect);
    void GameUpdate(float deltaTime);
    void Deactivate();
    void CheckRequirements();
    float Progress() const;
    float TickProgress() const;
    // Texts of the debug unit bar, made once.
    const std::string& ToString();
    const std::string& SimplifiedString();

private:
    void ShowVisual();
    void MoveVisual();
    void ReturnVisual();

    void TakeStats();

    // What every frame reads comes first.
    bool _active = true;
    StatusEffectRequirement _requirement = StatusEffectRequirement::None;
    float _durationProgress = 0.0f;
    float _tickProgress = 0.0f;
    uint32_t _statMask = 0;
    // The receiver owns its statuses, so it outlives them.
    IStatusEffectReceiver* _receiver = nullptr;
    Effect _data;
    Engine::Ref<PoolableVFX> _vfx;
    Engine::TemplateRef _vfxPrefab;
    std::string stats;
    std::string simplified;
    std::string toStringValue;
};
