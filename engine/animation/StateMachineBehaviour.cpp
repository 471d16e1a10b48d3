/*
 * Matches by hash alone, accepting the full dotted name or just its last part.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include "engine/animation/Animator.h"

namespace Engine {

bool AnimatorStateInfo::IsName(const std::string& stateName) const {
    int hash = Animator::StringToHash(stateName);
    return hash == fullPathHash || hash == shortNameHash;
}

} // namespace Engine
