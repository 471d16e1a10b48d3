#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The widget over a recruiting building: the unit's icon, a label and the recruiting fill.
class UIUnitSpawnerProgress : public Engine::Component {
public:
    static constexpr float FillRate = 10.0f;

    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Text> text;

    static void RegisterFields(Engine::TypeBinding<UIUnitSpawnerProgress>& b);

    // An empty sprite name hides the icon object.
    void Setup(const std::string& unitIcon);
    void UpdateText(const std::string& label);
    void UpdateFill(float value) { _targetFill = value; }
    void ResetFill();

    void Update() override;

    float targetFill() const { return _targetFill; }

private:
    float _targetFill = 0.0f;
};
