#pragma once

#include "game/base/storages/Storage.h"

// A storage of counted units shown as a row of visuals. Filled in by its own issue.
class ResourceStorage : public Storage {};
