#pragma once

#include "engine/scene/Component.h"
#include "game/base/resources/Resource.h"

// A stock of one resource type kept at a building. Filled in by its own issue.
class Storage : public Engine::Component {
public:
    // Filled in by its own issue.
    Resource::Type storageType = Resource::Type::Unset;
};
