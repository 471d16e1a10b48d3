#pragma once

#include "engine/scene/Component.h"

// A team's formation area. Filled in by its own issue.
class UnitArea : public Engine::Component {};
