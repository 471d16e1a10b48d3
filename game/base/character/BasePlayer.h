#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/Player.h"

// The base scene's player: the character plays its respawn before the spawn sound.
class BasePlayer : public Player {
public:
    void Respawn() override;
};
