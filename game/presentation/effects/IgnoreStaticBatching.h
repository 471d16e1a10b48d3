#pragma once

#include "engine/scene/Component.h"

// Marks an object tree that the game's static batching leaves out.
class IgnoreStaticBatching : public Engine::Component {};
