#pragma once

#include "engine/scene/Component.h"

// The screen-edge pointers. Filled in by its own issue.
class UIPointerManager : public Engine::Component {};
