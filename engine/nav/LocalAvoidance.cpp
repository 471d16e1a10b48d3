/*
 * Switches avoidance on the sibling PathAgent as this component is enabled or disabled; without
 * one, nothing happens.
 */
#include "engine/nav/LocalAvoidance.h"

#include "engine/nav/PathAgent.h"

namespace Engine {

void LocalAvoidance::OnEnable() {
    if (auto* agent = GetComponent<PathAgent>()) agent->SetAvoidance(true);
}

void LocalAvoidance::OnDisable() {
    if (auto* agent = GetComponent<PathAgent>()) agent->SetAvoidance(false);
}

} // namespace Engine
