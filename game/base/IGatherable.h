#pragma once

#include "game/base/CharacterTools.h"
#include "game/base/IInteractable.h"

class Gatherer;

// A world object gathered with a tool.
class IGatherable : public IInteractable {
public:
    virtual void PlayerGather(Gatherer* gatherer) = 0;
    virtual ToolType GetRequiredToolType() = 0;
};
