#pragma once

#include "engine/scene/ComponentRegistry.h"

// The battle flow's types: the battle scene's player, its begin-battle area and guards, the base's
// battle gate and the barracks' recruiting.
void RegisterBattleComponents(Engine::ComponentRegistry& registry);
