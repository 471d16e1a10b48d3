/*
 * Pairs an animator with a list of entries, each naming a parameter, its kind and the value to
 * give it.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

// Sets animator parameters when enabled (or when asked), in list order.
class AnimatorValueSetter : public Engine::Component {
public:
    struct AnimatorValue {
        // A new kind needs a value slot here, a line in the JSON reader and a case in SetValues.
        // Trigger has no slot because setting it takes only the name.
        enum class Type : int32_t { Integer = 0, Float = 1, Trigger = 2, Bool = 3 };
        std::string valueName;
        Type valueType = Type::Integer;
        int32_t intValue = 0;
        float floatValue = 0.0f;
        bool boolValue = false;
    };

    // May be left empty in the scene: Awake then looks for an animator on the same object.
    Engine::Ref<Engine::Animator> animator;
    std::vector<AnimatorValue> animatorValues;
    bool executeOnEnable = true;

    static void RegisterFields(Engine::TypeBinding<AnimatorValueSetter>& b);

    void Awake() override;
    void OnEnable() override;
    void SetValues();
};
