/*
 * Supplies the canvas group lookup and the two tween builders used by the animation components.
 * Each builder's getter returns the fixed start value instead of reading the object, so the tween
 * begins there whatever alpha or scale is set at that moment.
 */
#include "game/ui/anim/UIAnimTargets.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Tweens.h"
#include "engine/ui/CanvasGroup.h"

// `warned` belongs to the caller and must last longer than one play, since it is what limits the
// log to one line.
Engine::CanvasGroup* UIAnimTargets::GroupOrWarn(const Engine::Component& component, bool& warned) {
    Engine::CanvasGroup* group = component.GetComponent<Engine::CanvasGroup>();
    if (!group && !warned) {
        warned = true;
        Engine::Log::Warning("UI", component.typeName() + " on \"" + component.gameObject().name +
                                       "\" has no canvas group to fade");
    }
    return group;
}

Engine::Tween UIAnimTargets::FadeFrom(Engine::CanvasGroup& group, float from, float to, float duration) {
    // A pointer for the setter to capture; making it the target as well ties the tween to the
    // group.
    Engine::CanvasGroup* target = &group;
    return Engine::Tweens::To([from] { return from; }, [target](float a) { target->SetAlpha(a); }, to,
                              duration)
        .SetTarget(static_cast<const Engine::Object*>(target));
}

Engine::Tween UIAnimTargets::ScaleFrom(Engine::Transform& transform, Engine::Vector3 from, Engine::Vector3 to,
                                       float duration) {
    Engine::Transform* target = &transform;
    return Engine::Tweens::To([from] { return from; },
                              [target](Engine::Vector3 s) { target->SetLocalScale(s); }, to, duration)
        .SetTarget(static_cast<const Engine::Object*>(target));
}
