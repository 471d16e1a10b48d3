#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/Player.h"

// The battle scene's player. Its combat unit comes with the player's own fighting.
class CombatPlayer : public Player {
public:
    // Brings the hidden character back at the level's spawn point.
    void Respawn() override;
};
