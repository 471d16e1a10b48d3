#pragma once

#include "engine/scene/Component.h"

// An army's fighting unit. Filled in by its own issue.
class AIUnit : public Engine::Component {};
