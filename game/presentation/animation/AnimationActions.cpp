/*
 * Exposes a list of authored events to animation clips, which pick one by index through the bound
 * CallEvent method.
 */
#include "game/presentation/animation/AnimationActions.h"

#include "engine/scene/ComponentRegistry.h"

void AnimationActions::RegisterFields(Engine::TypeBinding<AnimationActions>& b) {
    b.Field("actions", &AnimationActions::actions).Method("CallEvent", &AnimationActions::CallEvent);
}

void AnimationActions::CallEvent(int i) {
    if (i < 0 || i >= static_cast<int>(actions.size())) return;
    actions[static_cast<size_t>(i)].Invoke();
}
