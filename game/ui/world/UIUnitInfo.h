#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}
class Ability;
class CombatComponent;
class StatusEffect;
class UIStatusEffect;
class Unit;

// The developer bar over a unit: health, damage, ability cooldowns and status effects, shown only
// while the debug unit-bars switch is on.
class UIUnitInfo : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> cooldownList;
    Engine::TemplateRef cooldownPrefab;
    Engine::Ref<Engine::Image> healthImage;
    Engine::TemplateRef uiStatusEffectPrefab;
    Engine::Ref<Engine::Transform> statusEffectsParent;
    Engine::Ref<Engine::Text> damage;

    static void RegisterFields(Engine::TypeBinding<UIUnitInfo>& b);

    // Shown exactly when asked and the debug switch is on.
    void Toggle(bool on);
    void Setup(CombatComponent* combat);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCooldowns();
    void UpdateHealth(Unit& unit);
    void UpdateStatusEffects(Unit& unit);

    std::vector<Engine::Ref<Engine::Image>> _cooldowns;
    std::vector<std::weak_ptr<Ability>> _abilities;
    std::map<const StatusEffect*, Engine::Ref<UIStatusEffect>> _effectMap;
    Engine::Ref<CombatComponent> _combat;
    Engine::Ref<Engine::Text> _healthValue;
    Engine::Ref<Unit> _unit;
    bool _initialized = false;
    int _switchHandler = 0;
};
