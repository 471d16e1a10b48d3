#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Transform.h"
#include "game/combat/CombatEnums.h"
#include "game/combat/Effect.h"
#include "game/combat/EffectResult.h"
#include "game/combat/IStatusEffectReceiver.h"
#include "game/combat/ITargetable.h"
#include "game/combat/StatusEffect.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/UnitStatusDisplay.h"
#include "game/foundation/core/IUpdatable.h"
#include "game/foundation/data/UnitData.h"

class Ability;
class CombatComponent;
class UIUnitHealthBar;

// The root of every combat participant: health, stats, statuses, team and orders.
class Unit : public Engine::Component, public ITargetable, public IUpdatable, public IStatusEffectReceiver {
public:
    using StatusList = std::vector<std::unique_ptr<StatusEffect>>;

    Engine::Ref<Engine::Transform> attackPoint;
    Engine::Event<Unit*> onKilled;
    Engine::Event<float> onHealthChanged;
    Engine::Event<UnitStatusDisplay::Status> onStatusChanged;
    std::shared_ptr<StrategyManager::Team> teamInfo;

    Unit();

    static void RegisterFields(Engine::TypeBinding<Unit>& b);

    // A float change as health counts it: halves to the even neighbour, saturated to 32 bits.
    static int32_t RoundToHealth(float value);

    CombatComponent* Combat() const;
    const StatusList& StatusEffects() const { return _statusEffects; }
    const UnitData* Data() const { return _data.get(); }
    StrategyManager::Orders Orders() const { return _orders; }
    int32_t Health() const { return _health; }
    const std::shared_ptr<StrategyManager::Team>& Team() const { return teamInfo; }
    const std::string& UID() const { return _uid; }

    // Virtual operations, in slot order.
    void Awake() override;
    virtual Engine::Vector3 GetHealthBarPosition();
    virtual void Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
                       StrategyManager::Orders orders);
    virtual void OnKilled();
    virtual void DisplayDamageNumbers(int32_t damageTaken);
    virtual void Attack(Ability* ability, ITargetable* target);
    virtual void ForceKill();
    Engine::Vector3 GetPosition(CharacterBody::Bone bodyPart) override;
    float GetRadius() override;
    virtual bool CanUseAbilities();
    virtual void ModifyHealth(float value);
    void OnStatusEffectGained(StatusEffect& status) override;
    void OnStatusEffectDeactivate(StatusEffect& status) override;
    void OnStatusEffectTick(StatusEffect& status) override;
    void OnTargeted(Unit* unit) override;
    int32_t GetPriority() override;
    bool CanBeTargeted() override;
    bool FitsCondition(ApplyCondition condition) override;
    virtual bool CanAutoDeaggro();
    void GameUpdate(float deltaTime) override;

    // The targeting answers that subclasses keep as they are.
    StrategyManager::Territory CurrentTerritory() final;
    Engine::Transform* GetTransform() final { return &transform(); }
    Engine::GameObject* GetGameObject() final { return &gameObject(); }
    bool IsAvailable() final { return _health > 0; }
    bool CanBeResurrected() final;
    EffectResult ApplyEffects(std::span<const Effect> effects) final;
    void ApplyAggro(ITargetable* from, int32_t amount) final;
    int32_t GetTeamId() final { return teamInfo ? teamInfo->teamId : -1; }

    // Stats.
    void UpdateStatValues();
    void OverrideUnitData(Engine::AssetRef<UnitData> data);
    void SetStatValue(EffectType type, float value);
    float GetOriginalStatValue(EffectType type) const;
    void ModifyStatValue(EffectType type, float additive);
    float GetFinalStatValue(EffectType type);
    // The unit's own statuses, then its team's that act on it now. Valid until the next call.
    std::span<StatusEffect* const> GetAllEffects();
    void SetupHealthBar();

    Engine::Vector3 GetAttackPosition();

    // Orders.
    void SetOrders(StrategyManager::Orders order, bool invokeDisplay);
    void SetIgnoreTeamOrders(bool value) { _ignoreTeamOrders = value; }
    bool ShouldIgnoreTeamOrders() const { return _ignoreTeamOrders; }
    void CheckCallTeamOnAttacked();

    // Effects.
    void ApplyStatusEffect(const Effect& effect);
    void ApplyFeedbackResult(Ability* ability, const EffectResult& result);
    void ApplyEffectFromFeedback(const EffectResult& result, const Effect& effect);
    bool HasActiveEffect(EffectType type) const;
    void RemoveInactiveStatusEffects();

    void CheckState();

protected:
    UIUnitHealthBar* HealthBar() const { return _uiHealthBar.Get(); }

private:
    void ApplyEntry(const Effect& effect, EffectType stat, int32_t& damageTotal);
    void PlaySound(bool death);

    Engine::Ref<CombatComponent> _combat;
    Engine::AssetRef<UnitData> _data;
    Engine::Ref<UIUnitHealthBar> _uiHealthBar;
    StrategyManager::Orders _orders = StrategyManager::Orders::Defend;
    StatusList _statusEffects;
    // Indexed by EffectType; a stat never set reads as 0.
    std::array<float, 12> _generalStats{};
    std::vector<StrategyManager::Territory> _currentTerritory;
    int32_t _health = 0;
    bool _hasCollider = false;
    bool _ignoreTeamOrders = false;
    // Set when the death handling ran for the current life; a unit dies once until it is healed.
    bool _dead = true;
    std::string _uid;

    // Reused every call so that a frame of stat queries and ticks allocates nothing.
    std::vector<StatusEffect*> _allEffects;
    Effect _tickEffect;
};
