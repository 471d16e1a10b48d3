#pragma once

#include "game/base/buildings/IInteractable.h"

// A world object characters pick up and carry. Objects of one kind share a stack.
class IPickable : public IInteractable {
public:
    // Compared by equality only: animals give their animal type, plain pickups share one value.
    using Kind = int;

    virtual void OnConsume() = 0;
    virtual bool IsPickedUp() = 0;
    virtual Kind GetPickableType() = 0;
    virtual void Pickup() = 0;
    virtual void Release() = 0;
    virtual bool IsPickable() = 0;
    virtual void Reparent() = 0;
};
