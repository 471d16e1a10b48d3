/*
 * Reads a list of parameter values from scene data and writes them to an animator. Awake settles
 * which animator is used, then OnEnable or a bound SetValues call applies the list. An entry has a
 * slot for each kind of value, and its type decides which slot is used.
 */
#include "game/presentation/animation/AnimatorValueSetter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace Engine {
template <>
struct FieldTraits<AnimatorValueSetter::AnimatorValue> {
    static void Read(const nlohmann::json& v, AnimatorValueSetter::AnimatorValue& out, LoadContext& ctx) {
        if (!v.is_object()) ctx.Fail("expected an object");
        // Starts from the defaults of AnimatorValue, so nothing already in the target entry
        // carries over.
        out = {};
        ReadMember(v, "valueName", out.valueName, ctx, true);
        ReadMember(v, "valueType", out.valueType, ctx);
        ReadMember(v, "intValue", out.intValue, ctx);
        ReadMember(v, "floatValue", out.floatValue, ctx);
        ReadMember(v, "boolValue", out.boolValue, ctx);
    }
};
}  // namespace Engine

void AnimatorValueSetter::RegisterFields(Engine::TypeBinding<AnimatorValueSetter>& b) {
    b.Field("animator", &AnimatorValueSetter::animator)
        .Field("animatorValues", &AnimatorValueSetter::animatorValues)
        .Field("executeOnEnable", &AnimatorValueSetter::executeOnEnable)
        .Method("SetValues", &AnimatorValueSetter::SetValues);
}

void AnimatorValueSetter::Awake() {
    if (!animator) animator.Reset(GetComponent<Engine::Animator>());
    // With no animator there is nothing to drive. A call may still arrive after this, which is why
    // SetValues checks IsAlive as well as the reference.
    if (!animator) world().Destroy(this);
}

void AnimatorValueSetter::OnEnable() {
    if (executeOnEnable) SetValues();
}

void AnimatorValueSetter::SetValues() {
    Engine::Animator* a = animator.Get();
    if (!a || !IsAlive()) return;
    // For a parameter named twice the later entry wins: Integer values 1 and then 3 leave it at 3.
    for (const AnimatorValue& v : animatorValues) {
        switch (v.valueType) {
            case AnimatorValue::Type::Integer: a->SetInteger(v.valueName, v.intValue); break;
            case AnimatorValue::Type::Float: a->SetFloat(v.valueName, v.floatValue); break;
            case AnimatorValue::Type::Trigger: a->SetTrigger(v.valueName); break;
            case AnimatorValue::Type::Bool: a->SetBool(v.valueName, v.boolValue); break;
        }
    }
}
