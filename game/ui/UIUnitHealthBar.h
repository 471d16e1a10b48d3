#pragma once

#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Engine {
template <class T> class TypeBinding;
}

class Unit;

// The health bar over a combat unit: a main bar and a trailing bar that slides after it, shown for a
// while after each change.
class UIUnitHealthBar : public Engine::Component {
public:
    static constexpr float TrailDelay = 0.3f;
    static constexpr float TrailSeconds = 0.3f;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Image> healthBar;
    Engine::Ref<Engine::Image> feedbackBar;
    std::string greenBar;
    std::string redBar;
    float fadeDelay = 3.0f;
    float fadeSpeed = 4.0f;

    static void RegisterFields(Engine::TypeBinding<UIUnitHealthBar>& b);

    void SetupHealthBar(Unit* unit);
    void UpdateHealthBar(float health);
    // The bar is shown exactly while its unit has health left.
    void CheckBarAvailability();

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetFill(float fill);
    void Unsubscribe();

    float _fadeTimer = 0.0f;
    Engine::Tween _feedbackVirtual;
    Engine::Ref<Unit> _unit;
    int _healthHandler = 0;
    float _prevFill = 0.0f;
    Engine::Vector3 _followOffset;
};
