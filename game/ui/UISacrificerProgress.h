#pragma once

#include <cstdint>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/resources/Resource.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The world-space widget of an altar's pile: its count, ritual fill and warning.
class UISacrificerProgress : public Engine::Component {
public:
    static constexpr float FillRate = 10.0f;
    static constexpr float WarningRate = 12.0f;
    static constexpr float PulseScale = 1.15f;
    static constexpr float PulseLegSeconds = 0.15f;

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Image> redOverlay;

    static void RegisterFields(Engine::TypeBinding<UISacrificerProgress>& b);

    // Called once the widget stands where the altar put it: the scale it has now is the one pulses return to.
    void Setup(Resource::Type pileType, int32_t minimumAmount);
    void UpdateText(int32_t amount, bool full = false);
    void UpdateFill(float value) { _targetFill = value; }
    void ResetFill();
    void ToggleWarning(bool value);

    void Update() override;

    Resource::Type type() const { return _type; }
    float targetFill() const { return _targetFill; }
    bool warningShown() const { return _warningShown; }

private:
    Resource::Type _type = Resource::Type::Unset;
    int32_t _minimum = 0;
    Engine::Vector3 _originalScale = Engine::Vector3::one();
    float _targetFill = 0.0f;
    float _targetWarningAlpha = 0.0f;
    bool _warningShown = false;
};
