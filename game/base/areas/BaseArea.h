#pragma once

#include "game/base/buildings/Building.h"

// An unlockable part of the base. Its lock rules are the building's; the rest is filled in by its
// own issue.
class BaseArea : public Building {};
