#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/combat/Effect.h"
#include "game/combat/StatusEffect.h"
#include "game/foundation/core/IUpdatable.h"

class Unit;

// The team-wide status effects, and the rules by which effects stack, scale and meet armour.
class UnitEffectsManager : public Engine::Component, public IUpdatable {
public:
    using StatusList = std::vector<std::unique_ptr<StatusEffect>>;

    std::map<int32_t, StatusList> teamEffects;

    void AddEffect(int32_t team, const Effect& effect, StatusEffectRequirement requirement);
    // Fills `out` with the team's statuses that act on `unit` now (same order, a draw per status
    // with a chance). False, and `out` empty, when the team has no list.
    bool GetStatusList(int32_t team, const Unit& unit, std::vector<StatusEffect*>& out);
    // The same walk without a list: `call` gets each status GetStatusList would hold, in order.
    template <class F> bool ForEachStatus(int32_t team, const Unit& unit, F&& call);
    static bool RequirementCheck(const StatusEffect& status, const Unit& unit);
    void GameUpdate(float deltaTime) override;

    // True when a Refresh or Upgrade status of that uid took the new effect.
    static bool StackEffect(const std::string& uid, const Effect& newEffect, StatusList& list);
    // The value that reaches the receiver after its armour.
    static float ReceiveEffect(const Effect& effect, std::span<StatusEffect* const> statusEffects);
    static float ModifyReceiveDamage(const Effect& effect, std::span<StatusEffect* const> statusEffects);
    static void ModifyEffect(Effect& effect, std::span<const Effect> effects);
    static void ModifyDealDamage(Effect& effect, std::span<const Effect> effects);
    static float EvaluateEffectValue(float original, float modifier, StatOperation operation);
    // Drops the ended statuses nothing can bring back; the kept ones stay in order.
    static void RemoveUnrevivable(StatusList& list);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool ActsOn(const StatusEffect& status, const Unit& unit);
    static std::unique_ptr<StatusEffect> ToStatusEffect(const Effect& effect,
                                                        StatusEffectRequirement requirement);
};

template <class F> bool UnitEffectsManager::ForEachStatus(int32_t team, const Unit& unit, F&& call) {
    auto it = teamEffects.find(team);
    if (it == teamEffects.end()) return false;
    for (const auto& status : it->second) {
        if (ActsOn(*status, unit)) call(*status);
    }
    return true;
}
