/*
 * Records the owner and marks the component as initialised, which subclasses check.
 */
#include "game/base/buildings/BuildingComponent.h"

void BuildingComponent::Init(Building* owner) {
    building = owner;
    initialized = true;
}
