#pragma once

#include "game/base/character/CharacterTools.h"
#include "game/base/buildings/IInteractable.h"

class Gatherer;

// A world object gathered with a tool.
class IGatherable : public IInteractable {
public:
    virtual void PlayerGather(Gatherer* gatherer) = 0;
    virtual ToolType GetRequiredToolType() = 0;
};
