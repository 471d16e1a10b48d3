/*
 * Shows a unit's health as a fill that trails a stored target; Init ties it to the unit.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace Engine {
template <class T> class TypeBinding;
}

class Unit;

// A plain health bar whose fill eases toward the unit's health.
class UIStatusBar : public Engine::Component {
public:
    Engine::Ref<Engine::Image> hpBar;
    float fillSpeed = 8.0f;

    static void RegisterFields(Engine::TypeBinding<UIStatusBar>& b);

    void Init(Unit* unit);
    void UpdateHealthBar(float health);
    void SetLevel(int level) { (void)level; }

    void Update() override;
    void OnDestroy() override;

    float targetFill() const { return _targetHpFill; }

private:
    // A fraction of maximum health; it starts full and stays so until UpdateHealthBar runs with a
    // unit set.
    float _targetHpFill = 1.0f;
    Engine::Ref<Unit> _unit;
    int _healthHandler = 0;
};
