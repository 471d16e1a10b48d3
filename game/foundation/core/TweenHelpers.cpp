/*
 * Shows or hides an object by scaling it, and attaches end actions to tweens. The end actions hold
 * weak references, so a target destroyed before its tween completes is skipped.
 */
#include "game/foundation/core/TweenHelpers.h"

#include "engine/scene/World.h"
#include "engine/time/Tweens.h"

Engine::Tween TweenHelpers::ToggleWithScaleAnim(Engine::Transform& transform, bool on,
                                                bool handleGOActivation, float defaultScale) {
    Engine::GameObject* object = &transform.gameObject();
    if (on) {
        if (handleGOActivation) object->SetActive(true);
        // Ends a hide that is still running, which would otherwise work against the new scale.
        Engine::Tweens::Kill(&transform);
        // The pop-in starts from nothing even when the object was half visible.
        transform.SetLocalScale(Engine::Vector3::zero());
        return Engine::Tweens::Scale(transform, defaultScale, 0.25f).SetEase(Engine::Ease::OutBack);
    }
    // The scale is not reset here, so the hide shrinks from whatever size the object has now.
    Engine::Tweens::Kill(&transform);
    Engine::Tween tween = Engine::Tweens::Scale(transform, 0.0f, 0.25f).SetEase(Engine::Ease::InBack);
    // The object stays active until the shrink is done, or the animation would not be seen.
    if (handleGOActivation) DisableOnComplete(tween, object);
    return tween;
}

Engine::Tween TweenHelpers::DestroyOnComplete(Engine::Tween tween, Engine::GameObject* target) {
    Engine::Ref<Engine::GameObject> ref(target);
    return tween.OnComplete([ref] {
        if (ref) ref->world().Destroy(ref.Get());
    });
}

Engine::Tween TweenHelpers::DisableOnComplete(Engine::Tween tween, Engine::GameObject* target) {
    Engine::Ref<Engine::GameObject> ref(target);
    return tween.OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}
