#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Marks the root of a map's decoration placeholders; their owner calls MapObject::Spawn on each.
class MapObjectSpawner : public Engine::Component {
public:
    static void RegisterFields(Engine::TypeBinding<MapObjectSpawner>&) {}
};
