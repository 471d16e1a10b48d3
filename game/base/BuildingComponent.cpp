/*
 * Stores the owning building and marks the component as initialized.
 */
#include "game/base/BuildingComponent.h"

void BuildingComponent::Init(Building* owner) {
    building = owner;
    initialized = true;
}
