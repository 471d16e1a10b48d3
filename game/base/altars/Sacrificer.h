#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/base/resources/Resource.h"

// An altar: takes offerings into its piles and turns them into a reward. Filled in by its own issue.
class Sacrificer : public BuildingComponent {
public:
    // Raised for every pile that takes a unit. Filled in by its own issue.
    Engine::Event<Resource::Type> onResourceSacrificed;

    int32_t Priority() const override { return 5; }
    // Filled in by its own issue.
    bool DoAction() override { return false; }
    // Filled in by its own issue. No pile takes anything yet.
    bool CanAcceptResourceType(Resource::Type type) const {
        (void)type;
        return false;
    }
};
