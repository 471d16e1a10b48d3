#pragma once

#include "engine/scene/ComponentRegistry.h"

// The base's own actors: animals and their spawners, farmers and worshippers.
void RegisterBaseActorComponents(Engine::ComponentRegistry& registry);
