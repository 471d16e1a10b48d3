#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

// Runs the objectives of the base. Filled in by its own issue.
class ObjectiveController : public Engine::Component {
public:
    // Raised just before an objective starts; buildings refresh their unlock state on it.
    static inline Engine::Event<> OnBeforeObjectiveStarted;
    // Filled in by its own issue.
    bool FindNextObjective() { return false; }
    // Filled in by its own issue.
    void StartObjective() {}
};
