#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// A placement marker of a level; only the editor draws it.
class UnitSpot : public Engine::Component {
public:
    int32_t team = 0;

    static void RegisterFields(Engine::TypeBinding<UnitSpot>& b) { b.Field("team", &UnitSpot::team); }
};
