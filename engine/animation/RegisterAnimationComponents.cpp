/*
 * Ties the two animation component classes to the type names the given registry knows them by.
 */
#include "engine/animation/RegisterAnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace Engine {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<Animation>("Animation");
}

} // namespace Engine
